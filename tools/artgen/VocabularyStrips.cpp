/*
 * Draws every image strip of the vocabulary test skin, each a vertical stack of equal frames, one
 * per control state, built by drawFrames, which shifts the origin and clips so each lambda draws
 * in frame-local coordinates. The controls share the Colours palette and drawFace. The LCD font,
 * seven-segment digits, sign and text cells use the LCD ground and ink colours, which
 * displayGround and displayInk also hand out for skin.xml. Sizes and frame counts come from the
 * constants declared with the VocabularyStrips namespace. All text goes through font, which builds
 * the two embedded typefaces once.
 */
#include "VocabularyStrips.h"

#include "HalvenorFonts.h"
#include "SkinArtGlyphs.h"

#include <cmath>

namespace
{
namespace Colours
{
const juce::Colour face { 0xFF3B4654 };
const juce::Colour faceDown { 0xFF262E38 };
const juce::Colour rim { 0xFF10151B };
const juce::Colour ink { 0xFFDCE5EE };
const juce::Colour accent { 0xFFF2A541 }; // amber, apart from the product's ice blue
const juce::Colour track { 0xFF151A20 };
const juce::Colour lampOff { 0xFF4A3A28 };
const juce::Colour meterLow { 0xFF7FD37A };
const juce::Colour meterHigh { 0xFFF2A541 };
const juce::Colour meterPeak { 0xFFE5534B };
const juce::Colour lcdGround { 0xFF1E1408 };
const juce::Colour lcdInk { 0xFFFFB347 };
const juce::Colour dashes { 0xFF8A97A6 };
} // namespace Colours

constexpr float pi = juce::MathConstants<float>::pi;

// Frames stack top to bottom, so the image is height × frames pixels tall, cleared to transparent
// ARGB so anything a frame leaves unpainted stays see-through.
juce::Image blankStrip (int width, int height, int frames)
{
    return juce::Image (juce::Image::ARGB, width, height * frames, true, juce::SoftwareImageType());
}

/** Runs draw once per frame with the origin at the frame's top-left corner. */
template <typename Draw>
juce::Image drawFrames (int width, int height, int frames, Draw draw)
{
    auto strip = blankStrip (width, height, frames);
    juce::Graphics g (strip);
    for (int frame = 0; frame < frames; ++frame)
    {
        // setOrigin moves relative to the current origin, so restoring the state after each frame
        // keeps offsets from adding up; without it the third frame would land at 3 × height
        // instead of 2 × height.
        juce::Graphics::ScopedSaveState state (g);
        g.setOrigin (0, frame * height);
        // The clip keeps strokes that overrun, such as the knob arc's rounded caps, from bleeding
        // into the neighbouring frame.
        g.reduceClipRegion (0, 0, width, height);
        draw (g, frame);
    }
    return strip;
}

// The rectangle is pulled in by half a pixel so the 1-pixel rim falls on pixel centres; down picks
// the darker fill used for pressed frames.
void drawFace (juce::Graphics& g, juce::Rectangle<float> area, bool down, float corner)
{
    g.setColour (down ? Colours::faceDown : Colours::face);
    g.fillRoundedRectangle (area.reduced (0.5f), corner);
    g.setColour (Colours::rim);
    g.drawRoundedRectangle (area.reduced (0.5f), corner, 1.0f);
}

void drawLabel (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, juce::Colour colour,
                float height = 11.0f)
{
    g.setColour (colour);
    g.setFont (VocabularyStrips::font (height, true));
    g.drawText (text, area, juce::Justification::centred, false);
}

/** The seven segments a, b, c, d, e, f, g of each digit. */
constexpr const char* segmentsOfDigit[] = { "abcdef", "bc", "abdeg", "abcdg", "bcfg",
                                            "acdfg", "acdefg", "abc", "abcdefg", "abcdfg" };

// Bars sit on a fixed grid whatever the digit cell size: horizontals span x 3 to 11 at y 3, 11 and
// 19, verticals are 2 pixels wide at x 3 or 11, and any character other than a to f draws the
// middle bar g.
void drawSegment (juce::Graphics& g, char segment)
{
    constexpr float left = 3.0f, right = 11.0f, top = 3.0f, middle = 11.0f, bottom = 19.0f, thick = 2.0f;
    juce::Rectangle<float> bar;
    switch (segment)
    {
        case 'a': bar = { left, top - 1.0f, right - left, thick }; break;
        case 'b': bar = { right - 1.0f, top, thick, middle - top }; break;
        case 'c': bar = { right - 1.0f, middle, thick, bottom - middle }; break;
        case 'd': bar = { left, bottom - 1.0f, right - left, thick }; break;
        case 'e': bar = { left - 1.0f, middle, thick, bottom - middle }; break;
        case 'f': bar = { left - 1.0f, top, thick, middle - top }; break;
        default: bar = { left, middle - 1.0f, right - left, thick }; break;
    }
    g.fillRoundedRectangle (bar, 0.8f);
}
} // namespace

namespace VocabularyStrips
{
juce::Font font (float height, bool bold)
{
    // Function statics, so each embedded font is turned into a typeface on the first call only and
    // reused by every later call.
    static const juce::Typeface::Ptr regular = juce::Typeface::createSystemTypefaceFor (
        HalvenorFonts::DejaVuSansCondensed_ttf, (size_t) HalvenorFonts::DejaVuSansCondensed_ttfSize);
    static const juce::Typeface::Ptr boldFace = juce::Typeface::createSystemTypefaceFor (
        HalvenorFonts::DejaVuSansCondensedBold_ttf, (size_t) HalvenorFonts::DejaVuSansCondensedBold_ttfSize);
    return juce::Font (bold ? boldFace : regular).withHeight (height);
}

juce::Image knob()
{
    return drawFrames (knobSide, knobSide, knobFrames, [] (juce::Graphics& g, int frame) {
        const float c = knobSide * 0.5f, radius = 19.0f;
        // The pointer uses sin for x and minus cos for y, so angle 0 points straight up; frames
        // sweep 270 degrees from -135 to +135, e.g. with 5 frames frame 2 gets -0.75π + 1.5π · 2/4
        // = 0, pointing up.
        const float start = -0.75f * pi, angle = start + 1.5f * pi * (float) frame / (float) (knobFrames - 1);
        juce::Path track, value;
        track.addCentredArc (c, c, radius, radius, 0.0f, start, 0.75f * pi, true);
        value.addCentredArc (c, c, radius, radius, 0.0f, start, angle, true);
        const juce::PathStrokeType stroke (3.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
        g.setColour (Colours::track);
        g.strokePath (track, stroke);
        g.setColour (Colours::accent);
        // Frame 0 is the minimum; a zero-length arc would still stroke as a round amber dot, so it
        // is skipped.
        if (frame > 0)
            g.strokePath (value, stroke);
        g.setColour (Colours::face);
        g.fillEllipse (c - 13.0f, c - 13.0f, 26.0f, 26.0f);
        g.setColour (Colours::rim);
        g.drawEllipse (c - 13.0f, c - 13.0f, 26.0f, 26.0f, 1.0f);
        juce::Path pointer;
        pointer.startNewSubPath (c + 4.0f * std::sin (angle), c - 4.0f * std::cos (angle));
        pointer.lineTo (c + 11.0f * std::sin (angle), c - 11.0f * std::cos (angle));
        g.setColour (Colours::ink);
        g.strokePath (pointer, juce::PathStrokeType (2.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    });
}

juce::Image slideSwitch()
{
    return drawFrames (switchWidth, switchHeight, switchFrames, [] (juce::Graphics& g, int frame) {
        constexpr float inset = 14.0f, thumbWidth = 22.0f;
        // Notch n sits at x = 14 + step · n, the first and last 14 pixels in from the edges; the
        // thumb centres on the notch of its frame and every notch up to it is lit.
        const float step = (switchWidth - 2.0f * inset) / (float) (switchFrames - 1);
        g.setColour (Colours::track);
        g.fillRoundedRectangle (4.0f, 10.0f, switchWidth - 8.0f, 6.0f, 3.0f);
        for (int notch = 0; notch < switchFrames; ++notch)
        {
            g.setColour (notch <= frame ? Colours::accent : Colours::dashes);
            g.fillEllipse (inset + step * (float) notch - 2.0f, 11.0f, 4.0f, 4.0f);
        }
        const float x = inset + step * (float) frame - thumbWidth * 0.5f;
        drawFace (g, { x, 1.0f, thumbWidth, switchHeight - 2.0f }, false, 4.0f);
        g.setColour (Colours::accent);
        g.fillRect (x + thumbWidth * 0.5f - 1.0f, 6.0f, 2.0f, switchHeight - 12.0f);
    });
}

juce::Image rocker()
{
    return drawFrames (rockerWidth, rockerHeight, rockerFrames, [] (juce::Graphics& g, int frame) {
        const float half = rockerHeight * 0.5f;
        // Frame 2 presses the upper half and lights its arrow, frame 0 the lower half; any other
        // frame shows both halves raised.
        drawFace (g, { 0.0f, 0.0f, (float) rockerWidth, half }, frame == 2, 4.0f);
        drawFace (g, { 0.0f, half, (float) rockerWidth, half }, frame == 0, 4.0f);
        juce::Path up, down;
        const float c = rockerWidth * 0.5f;
        up.addTriangle (c - 6.0f, half * 0.5f + 3.0f, c + 6.0f, half * 0.5f + 3.0f, c, half * 0.5f - 4.0f);
        down.addTriangle (c - 6.0f, half * 1.5f - 3.0f, c + 6.0f, half * 1.5f - 3.0f, c, half * 1.5f + 4.0f);
        g.setColour (frame == 2 ? Colours::accent : Colours::ink);
        g.fillPath (up);
        g.setColour (frame == 0 ? Colours::accent : Colours::ink);
        g.fillPath (down);
    });
}

juce::Image meter()
{
    return drawFrames (meterWidth, meterHeight, meterFrames, [] (juce::Graphics& g, int frame) {
        // One frame more than segments: frame 0 lights none, frame f lights the f lowest, the last
        // lights all. pitch comes from integer division, so leftover pixels stay as track at the
        // top.
        constexpr int segments = meterFrames - 1, pitch = meterHeight / segments;
        g.fillAll (Colours::track);
        for (int segment = 0; segment < segments; ++segment)
        {
            // Segments 7 and 8 take the high colour, 9 and above the peak colour; unlit ones are
            // drawn as an 18% tint of their colour so the scale stays visible.
            const auto colour = segment >= 9 ? Colours::meterPeak : segment >= 7 ? Colours::meterHigh : Colours::meterLow;
            g.setColour (segment < frame ? colour : Colours::track.interpolatedWith (colour, 0.18f));
            // Segment 0 is the bottom one: its top is meterHeight - pitch + 1, leaving a 1-pixel
            // gap above and below each bar.
            g.fillRoundedRectangle (1.0f, (float) (meterHeight - (segment + 1) * pitch + 1), meterWidth - 2.0f,
                                    (float) pitch - 2.0f, 1.0f);
        }
    });
}

juce::Image button (const juce::String& label)
{
    return drawFrames (buttonWidth, buttonHeight, buttonFrames, [label] (juce::Graphics& g, int frame) {
        drawFace (g, { 0.0f, 0.0f, (float) buttonWidth, (float) buttonHeight }, frame == 1, 5.0f);
        // The label area moves down by the frame index, so the pressed frame 1 shows its label one
        // pixel lower as well as in the accent colour.
        drawLabel (g, label, { 0, frame, buttonWidth, buttonHeight }, frame == 1 ? Colours::accent : Colours::ink);
    });
}

juce::Image toggle (const juce::String& label)
{
    return drawFrames (toggleWidth, toggleHeight, toggleFrames, [label] (juce::Graphics& g, int frame) {
        drawFace (g, { 0.0f, 0.0f, (float) toggleWidth, (float) toggleHeight }, frame == 1, 4.0f);
        g.setColour (frame == 1 ? Colours::accent : Colours::lampOff);
        g.fillEllipse (7.0f, toggleHeight * 0.5f - 4.0f, 8.0f, 8.0f);
        drawLabel (g, label, { 16, 0, toggleWidth - 18, toggleHeight }, Colours::ink);
    });
}

juce::Image pad()
{
    return drawFrames (padSide, padSide, padFrames, [] (juce::Graphics& g, int frame) {
        drawFace (g, { 0.0f, 0.0f, (float) padSide, (float) padSide }, false, 4.0f);
        g.setColour (frame == 1 ? Colours::accent : Colours::lampOff);
        g.fillRoundedRectangle (6.0f, 6.0f, padSide - 12.0f, padSide - 12.0f, 3.0f);
    });
}

juce::Image multiState()
{
    return drawFrames (multiSide, multiSide, multiStates, [] (juce::Graphics& g, int state) {
        const float c = multiSide * 0.5f;
        drawFace (g, { 2.0f, 2.0f, multiSide - 4.0f, multiSide - 4.0f }, false, (multiSide - 4.0f) * 0.5f);
        for (int step = 0; step < multiStates; ++step)
        {
            // Dots spread over the same 270-degree arc as the knob; every dot up to the current
            // state is lit, and the state number is written in the middle.
            const float angle = -0.75f * pi + 1.5f * pi * (float) step / (float) (multiStates - 1);
            g.setColour (step <= state ? Colours::accent : Colours::lampOff);
            g.fillEllipse (c + 12.0f * std::sin (angle) - 3.0f, c - 12.0f * std::cos (angle) - 3.0f, 6.0f, 6.0f);
        }
        drawLabel (g, juce::String (state), { 0, 0, multiSide, multiSide }, Colours::ink, 10.0f);
    });
}

juce::Colour displayGround() { return Colours::lcdGround; }
juce::Colour displayInk() { return Colours::lcdInk; }

juce::Image displayFont()
{
    // Twice codeCount frames: the first codeCount are normal glyphs, the second codeCount the same
    // patterns inverted for the caret, which frame % codeCount selects. Frame 0 is the first
    // pattern, matching firstASCII " " in skin.xml.
    return drawFrames (glyphWidth, glyphHeight, 2 * codeCount, [] (juce::Graphics& g, int frame) {
        const bool caret = frame >= codeCount;
        const char* dots = SkinArtGlyphs::rows[frame % codeCount];
        g.fillAll (caret ? Colours::lcdInk : Colours::lcdGround);
        g.setColour (caret ? Colours::lcdGround : Colours::lcdInk);
        // Each lit dot fills one pixel at (1 + column, 1 + row), leaving a 1-pixel margin at the
        // top and left of the glyph cell.
        for (int row = 0; row < SkinArtGlyphs::rowsPerGlyph; ++row)
            for (int column = 0; column < SkinArtGlyphs::columns; ++column)
                if (dots[row * SkinArtGlyphs::columns + column] == '#')
                    g.fillRect (1 + column, 1 + row, 1, 1);
    });
}

juce::Image digits()
{
    // Frame 0 is blank and frame d + 1 shows digit d, e.g. frame 4 draws segmentsOfDigit[3],
    // "abcdg", the figure 3.
    return drawFrames (digitWidth, digitHeight, digitFrames, [] (juce::Graphics& g, int frame) {
        g.fillAll (Colours::lcdGround);
        // All seven segments are first drawn as 12% ghosts, as on an unlit LCD, before the lit
        // ones go over them.
        g.setColour (Colours::lcdGround.interpolatedWith (Colours::lcdInk, 0.12f));
        for (const char* segment = "abcdefg"; *segment != 0; ++segment)
            drawSegment (g, *segment);
        if (frame == 0)
            return; // blank: only the unlit segments
        g.setColour (Colours::lcdInk);
        for (const char* segment = segmentsOfDigit[frame - 1]; *segment != 0; ++segment)
            drawSegment (g, *segment);
    });
}

juce::Image sign()
{
    return drawFrames (digitWidth, digitHeight, signFrames, [] (juce::Graphics& g, int frame) {
        g.fillAll (Colours::lcdGround);
        // Frame 1 lights the middle bar as a minus; any other frame leaves only its ghost.
        g.setColour (frame == 1 ? Colours::lcdInk : Colours::lcdGround.interpolatedWith (Colours::lcdInk, 0.12f));
        drawSegment (g, 'g');
    });
}

juce::Image panelPlate (int width, int height, juce::Colour fill, const juce::String& caption)
{
    // A one-frame strip, so the result is a plain width × height plate with its caption in a
    // 12-pixel band along the top.
    return drawFrames (width, height, 1, [=] (juce::Graphics& g, int) {
        g.setColour (fill);
        g.fillRoundedRectangle (0.5f, 0.5f, width - 1.0f, height - 1.0f, 5.0f);
        g.setColour (fill.brighter (0.35f));
        g.drawRoundedRectangle (0.5f, 0.5f, width - 1.0f, height - 1.0f, 5.0f, 1.0f);
        g.setColour (Colours::ink.withAlpha (0.75f));
        g.setFont (font (9.5f, false));
        g.drawText (caption, 6, 2, width - 12, 12, juce::Justification::centredLeft, false);
    });
}

juce::Image textCells (int width, int height, const juce::StringArray& frameTexts)
{
    // drawFrames calls the lambda before it returns, so the captured references stay valid; frame
    // i shows frameTexts[i] in a bold font 70% of the cell height, e.g. 21 pixels for a 30-pixel
    // cell.
    return drawFrames (width, height, frameTexts.size(), [&] (juce::Graphics& g, int frame) {
        g.fillAll (Colours::lcdGround);
        g.setColour (Colours::lcdGround.interpolatedWith (Colours::lcdInk, 0.25f));
        g.drawRect (0, 0, width, height, 1);
        g.setColour (Colours::lcdInk);
        g.setFont (font ((float) height * 0.7f, true));
        g.drawText (frameTexts[frame], 0, 0, width, height, juce::Justification::centred, false);
    });
}
} // namespace VocabularyStrips
