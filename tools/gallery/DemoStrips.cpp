/*
 * Renders the gallery's demo film strips: a knob, a slide switch, a round button, a rocker, a
 * level meter and the display's character font. Each is a transparent ARGB image whose frames are
 * stacked top to bottom. makeStrip does the stacking, calling a per-frame lambda with the clip and
 * origin set to that frame's cell. Every strip uses the file's single colour set, and the switch
 * and rocker share the fillBody bevel. displayFont builds its own grid of cells instead, normal
 * glyphs first and then their inverted caret forms.
 */
#include "DemoStrips.h"

#include "EmbeddedFonts.h"

#include <cmath>
#include <functional>

namespace DemoStrips
{
namespace
{
// One set of colours for every strip: dark bodies, the framework's teal as
// the active colour, warm colours only near a meter's top.
const juce::Colour bodyLight { 0xFF4B5157 };
const juce::Colour bodyDark { 0xFF23272B };
const juce::Colour rim { 0xFF15181B };
const juce::Colour symbol { 0xFFD8DCDF };
const juce::Colour teal { 0xFF5EC4D4 };
const juce::Colour tealDeep { 0xFF2E8A99 };
const juce::Colour trackGrey { 0xFF8E9398 };
const juce::Colour amber { 0xFFF0B43C };
const juce::Colour red { 0xFFE5533F };
const juce::Colour unlit { 0xFF343A40 };
// The display colours: a dark ground with pale text for normal glyphs; the caret forms use teal as
// ground and this ground colour as ink.
const juce::Colour lcdGround { 0xFF10292E };
const juce::Colour lcdText { 0xFFA9E6EF };

constexpr float pi = juce::MathConstants<float>::pi;
// The knob sweeps 270 degrees from -0.75 pi to 0.75 pi, clockwise through straight up. This uses
// the clockwise-from-twelve convention of both addCentredArc and the pointer's (sin, -cos)
// direction.
constexpr float knobStartAngle = -0.75f * pi;
constexpr float knobEndAngle = 0.75f * pi;

/** A strip of frames of that size, each drawn by drawFrame (g, frame) at
    its own origin, anti-aliased. */
juce::Image makeStrip (int width, int height, int frames, const std::function<void (juce::Graphics&, int)>& drawFrame)
{
    // The height is frames times the cell height; the final true clears the image, so anything a
    // frame leaves unpainted stays transparent.
    juce::Image strip (juce::Image::ARGB, width, height * frames, true);
    juce::Graphics g (strip);
    for (int frame = 0; frame < frames; ++frame)
    {
        // The save state undoes the previous frame's clip and origin. Without it the clips would
        // intersect and later frames would draw nothing, and the relative setOrigin would keep
        // adding offsets.
        juce::Graphics::ScopedSaveState state (g);
        // The clip keeps each frame's shadows and strokes from bleeding into its neighbours; it is
        // set before the origin, so it uses whole-image coordinates.
        g.reduceClipRegion (0, frame * height, width, height);
        g.setOrigin (0, frame * height);
        drawFrame (g, frame);
    }
    return strip;
}

void fillBody (juce::Graphics& g, juce::Rectangle<float> area, float corner, bool pressed)
{
    // The drop shadow comes first: the same shape moved 1.5 pixels down, visible only below the
    // body.
    g.setColour (juce::Colours::black.withAlpha (0.25f));
    g.fillRoundedRectangle (area.translated (0.0f, 1.5f), corner);
    // At rest the body fades from light down to dark; pressed, it starts dark and ends at a
    // darkened light, so it reads as sunk.
    const auto top = pressed ? bodyDark : bodyLight;
    const auto bottom = pressed ? bodyLight.darker (0.3f) : bodyDark;
    g.setGradientFill (
        juce::ColourGradient (top, area.getX(), area.getY(), bottom, area.getX(), area.getBottom(), false));
    g.fillRoundedRectangle (area, corner);
    g.setColour (rim);
    g.drawRoundedRectangle (area.reduced (0.5f), corner, 1.0f);
}

juce::Font boldFont (float height)
{
    return juce::Font (EmbeddedFonts::getBold()).withHeight (height);
}
} // namespace

juce::Image knob()
{
    return makeStrip (knobSize, knobSize, knobFrames,
                      [] (juce::Graphics& g, int frame)
                      {
                          // Frame 0 gives proportion 0 and the start angle, the last frame gives 1
                          // and the end angle; proportion 0.5 gives angle 0, straight up.
                          const float centre = knobSize * 0.5f;
                          const float proportion = (float) frame / (float) (knobFrames - 1);
                          const float angle = knobStartAngle + proportion * (knobEndAngle - knobStartAngle);

                          // The scale: a grey track, the value in teal over it.
                          const float arcRadius = centre - 3.0f;
                          const juce::PathStrokeType arcStroke (3.0f, juce::PathStrokeType::curved,
                                                                juce::PathStrokeType::rounded);
                          juce::Path track;
                          track.addCentredArc (centre, centre, arcRadius, arcRadius, 0.0f, knobStartAngle, knobEndAngle,
                                               true);
                          g.setColour (trackGrey);
                          g.strokePath (track, arcStroke);
                          // Frame 0 is the minimum and gets only the grey track.
                          if (frame > 0)
                          {
                              juce::Path value;
                              value.addCentredArc (centre, centre, arcRadius, arcRadius, 0.0f, knobStartAngle, angle,
                                                   true);
                              g.setColour (tealDeep);
                              g.strokePath (value, arcStroke);
                          }

                          // The body, lit from above.
                          const float bodyRadius = centre - 9.0f;
                          const auto body = juce::Rectangle<float> (2.0f * bodyRadius, 2.0f * bodyRadius)
                                                .withCentre ({ centre, centre });
                          g.setColour (juce::Colours::black.withAlpha (0.3f));
                          g.fillEllipse (body.translated (0.0f, 1.5f));
                          g.setGradientFill (juce::ColourGradient (bodyLight, centre, body.getY(), bodyDark, centre,
                                                                   body.getBottom(), false));
                          g.fillEllipse (body);
                          g.setColour (rim);
                          g.drawEllipse (body.reduced (0.5f), 1.0f);
                          // A faint ring 2 pixels inside the rim reads as a bevelled edge.
                          g.setColour (juce::Colours::white.withAlpha (0.12f));
                          g.drawEllipse (body.reduced (2.0f), 1.0f);

                          // The pointer.
                          const auto direction = juce::Point<float> (std::sin (angle), -std::cos (angle));
                          // The pointer runs from 35% of the body radius out to 3.5 pixels short
                          // of the body's edge.
                          const auto inner = juce::Point<float> (centre, centre) + direction * (bodyRadius * 0.35f);
                          const auto outer = juce::Point<float> (centre, centre) + direction * (bodyRadius - 3.5f);
                          juce::Path pointer;
                          pointer.startNewSubPath (inner);
                          pointer.lineTo (outer);
                          g.setColour (symbol);
                          g.strokePath (pointer, juce::PathStrokeType (2.5f, juce::PathStrokeType::curved,
                                                                       juce::PathStrokeType::rounded));
                      });
}

juce::Image slideSwitch()
{
    return makeStrip (switchWidth, switchHeight, switchFrames,
                      [] (juce::Graphics& g, int frame)
                      {
                          // The slot, with a tick per position.
                          const auto slot = juce::Rectangle<float> (4.0f, 9.0f, switchWidth - 8.0f, 8.0f);
                          g.setColour (rim);
                          g.fillRoundedRectangle (slot, 4.0f);
                          g.setColour (juce::Colours::white.withAlpha (0.15f));
                          g.drawLine (slot.getX() + 3.0f, slot.getBottom() + 0.5f, slot.getRight() - 3.0f,
                                      slot.getBottom() + 0.5f, 1.0f);

                          // The thumb.
                          constexpr float thumbWidth = 20.0f;
                          // Travel leaves 2 pixels at both ends. Frame 0 puts the thumb's left
                          // edge at 2 and the last frame at 2 + travel, so its right edge ends at
                          // switchWidth - 2. The frames between are switchFrames - 1 equal steps
                          // apart.
                          const float travel = switchWidth - 4.0f - thumbWidth;
                          const float left = 2.0f + travel * (float) frame / (float) (switchFrames - 1);
                          const auto thumb = juce::Rectangle<float> (left, 2.0f, thumbWidth, switchHeight - 5.0f);
                          fillBody (g, thumb, 3.0f, false);
                          g.setColour (frame == 1 ? symbol : teal);
                          for (int line = -1; line <= 1; ++line)
                          {
                              const float x = thumb.getCentreX() + 4.0f * (float) line;
                              g.drawLine (x, thumb.getY() + 5.0f, x, thumb.getBottom() - 5.0f, 1.5f);
                          }
                      });
}

juce::Image button()
{
    return makeStrip (buttonSize, buttonSize, buttonFrames,
                      [] (juce::Graphics& g, int frame)
                      {
                          const bool pressed = frame == 1;
                          // A circle inset 3 pixels at the sides and 2 at the top. Pressed, its
                          // shadow moves up from 1.5 to 0.5 pixels, so the button seems to sit
                          // lower.
                          const auto area = juce::Rectangle<float> (3.0f, 2.0f, buttonSize - 6.0f, buttonSize - 6.0f);
                          g.setColour (juce::Colours::black.withAlpha (0.3f));
                          g.fillEllipse (area.translated (0.0f, pressed ? 0.5f : 1.5f));
                          const auto top = pressed ? bodyDark : bodyLight;
                          const auto bottom = pressed ? bodyLight.darker (0.3f) : bodyDark;
                          g.setGradientFill (juce::ColourGradient (top, area.getCentreX(), area.getY(), bottom,
                                                                   area.getCentreX(), area.getBottom(), false));
                          g.fillEllipse (area);
                          g.setColour (rim);
                          g.drawEllipse (area.reduced (0.5f), 1.0f);

                          // The ring light: dim at rest, lit with a glow while pressed.
                          const auto ring = area.reduced (9.0f);
                          if (pressed)
                          {
                              g.setColour (teal.withAlpha (0.25f));
                              g.drawEllipse (ring, 5.0f);
                          }
                          g.setColour (pressed ? teal : unlit.brighter (0.4f));
                          g.drawEllipse (ring, 2.0f);
                      });
}

juce::Image rocker()
{
    return makeStrip (rockerWidth, rockerHeight, rockerFrames,
                      [] (juce::Graphics& g, int frame)
                      {
                          // Frame 0 holds the lower half down, frame 2 the upper half, and frame 1
                          // neither.
                          const bool lowerPressed = frame == 0;
                          const bool upperPressed = frame == 2;
                          const auto outline =
                              juce::Rectangle<float> (2.0f, 1.0f, rockerWidth - 4.0f, rockerHeight - 4.0f);
                          g.setColour (juce::Colours::black.withAlpha (0.25f));
                          g.fillRoundedRectangle (outline.translated (0.0f, 1.5f), 5.0f);
                          g.setColour (rim);
                          g.fillRoundedRectangle (outline, 5.0f);

                          const auto inner = outline.reduced (2.0f);
                          // A 2-pixel gap is taken off the inner height and the rest is halved;
                          // the lower half starts halfHeight + 2 down, so the dark rim shows as a
                          // bar between the halves.
                          const float halfHeight = (inner.getHeight() - 2.0f) * 0.5f;
                          const auto upper = inner.withHeight (halfHeight);
                          const auto lower = inner.withTrimmedTop (halfHeight + 2.0f);
                          fillBody (g, upper, 3.5f, upperPressed);
                          fillBody (g, lower, 3.5f, lowerPressed);

                          // Plus above, minus below; the held half's sign lights.
                          const float arm = 4.5f;
                          g.setColour (upperPressed ? teal : symbol);
                          g.fillRect (juce::Rectangle<float> (2.0f * arm, 2.0f).withCentre (upper.getCentre()));
                          g.fillRect (juce::Rectangle<float> (2.0f, 2.0f * arm).withCentre (upper.getCentre()));
                          g.setColour (lowerPressed ? teal : symbol);
                          g.fillRect (juce::Rectangle<float> (2.0f * arm, 2.0f).withCentre (lower.getCentre()));
                      });
}

juce::Image meter()
{
    return makeStrip (meterWidth, meterHeight, meterFrames,
                      [] (juce::Graphics& g, int frame)
                      {
                          g.setColour (rim);
                          g.fillRoundedRectangle (0.0f, 0.0f, (float) meterWidth, (float) meterHeight, 3.0f);

                          constexpr float inset = 3.0f;
                          constexpr float gap = 2.0f;
                          // Segments share the height inside a 3-pixel inset. One gap is added
                          // before dividing, so meterSegments pitches cover every segment and the
                          // gaps between them, with no gap after the last.
                          const float pitch = (meterHeight - 2.0f * inset + gap) / (float) meterSegments;
                          for (int segment = 0; segment < meterSegments; ++segment)
                          {
                              // Frame n lights segments 0 to n - 1, counted from the bottom, so
                              // frame 0 is all dark.
                              const bool lit = segment < frame;
                              // The top two segments are red, the two below them amber, and the
                              // rest teal.
                              const auto colour = segment >= meterSegments - 2   ? red
                                                  : segment >= meterSegments - 4 ? amber
                                                                                 : teal;
                              // Segment 0's bottom rests on the lower inset, and each next segment
                              // is one pitch higher; its painted part is pitch - gap tall.
                              const float bottom = meterHeight - inset - pitch * (float) segment;
                              const auto led = juce::Rectangle<float> (inset, bottom - (pitch - gap),
                                                                       meterWidth - 2.0f * inset, pitch - gap);
                              g.setColour (lit ? colour : unlit);
                              g.fillRoundedRectangle (led, 1.0f);
                              // A 1-pixel highlight on a lit segment's top row, inset a pixel at
                              // each end.
                              if (lit)
                              {
                                  g.setColour (juce::Colours::white.withAlpha (0.3f));
                                  g.fillRect (led.withHeight (1.0f).reduced (1.0f, 0.0f));
                              }
                          }
                      });
}

// This is the same ground colour that fills the font's normal cells.
juce::Colour displayBackground()
{
    return lcdGround;
}

juce::Image displayFont()
{
    // One cell per code from firstCode to lastCode inclusive. The strip holds two such runs,
    // normal then caret, each cell glyphWidth by fontHeight.
    constexpr int glyphs = lastCode - firstCode + 1;
    juce::Image strip (juce::Image::ARGB, glyphWidth, 2 * glyphs * fontHeight, true);
    juce::Graphics g (strip);
    const auto font = boldFont (11.0f);
    // Capitals nearly centred in the cell, descenders inside it.
    const float baseline = 10.0f;
    for (int form = 0; form < 2; ++form)
    {
        const bool caret = form == 1;
        for (int glyph = 0; glyph < glyphs; ++glyph)
        {
            const int top = (form * glyphs + glyph) * fontHeight;
            // Normal cells get the ground colour with text ink; caret cells invert to a teal
            // ground with ground-coloured ink.
            g.setColour (caret ? teal : lcdGround);
            g.fillRect (0, top, glyphWidth, fontHeight);

            // Code 127 (delete) has no picture.
            const int code = firstCode + glyph;
            if (code == 127)
                continue;
            const auto text = juce::String::charToString ((juce::juce_wchar) code);
            // Wide letters (M, W, @) are narrowed to fit the cell with a pixel to spare.
            const float width = font.getStringWidthFloat (text);
            // A glyph wider than glyphWidth - 1 is squeezed by room / width. One 1.5 times the
            // room gets a horizontal scale of 2/3 and ends exactly room wide; narrower glyphs keep
            // their width.
            const float room = glyphWidth - 1.0f;
            const auto fitted = width > room ? font.withHorizontalScale (room / width) : font;
            const float fittedWidth = juce::jmin (width, room);
            // The save state limits the clip and font to this glyph, so the next cell's ground
            // fill is not clipped to this cell.
            const juce::Graphics::ScopedSaveState state (g);
            g.reduceClipRegion (0, top, glyphWidth, fontHeight);
            g.setColour (caret ? lcdGround : lcdText);
            g.setFont (fitted);
            // x centres the fitted width in the cell, rounded to a whole pixel; y is the cell's
            // top plus the fixed baseline.
            g.drawSingleLineText (text, (int) std::lround ((glyphWidth - fittedWidth) * 0.5f), top + (int) baseline);
        }
    }
    return strip;
}
} // namespace DemoStrips
