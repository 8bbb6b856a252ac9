/*
 * Draws the framework widgets' artwork with paths, gradients, the shared palette and the
 * pictograms, each function painting one image into a context whose origin is that image's top
 * left. Two private helpers carry the bevel. face fills a vertical gradient, lays a light or
 * shadow line just inside the top and strokes the rim last, and greyFace picks its grey colours
 * for raised or pressed. The buttons centre a pictogram on such a face, snapped to whole pixels
 * and moved down and right by pressedShift when pressed. The icons, window edges and grid draw
 * directly and share no state.
 */
#include "WidgetArt.h"

#include "Palette.h"
#include "Pictograms.h"

namespace
{
// Corner radius for small faces; imageButton uses 1.5 times this, 4.5, once the side passes 30.
constexpr float smallCorner = 3.0f;
constexpr int pressedShift = 1; // the symbol sinks by a pixel when pressed

/** A bevelled face: vertical gradient fill, a 1-pixel outline on the edge,
    a highlight (raised) or shadow (pressed) line just inside the top. */
void face (juce::Graphics& g, juce::Rectangle<float> area, float corner, juce::Colour top, juce::Colour bottom,
           juce::Colour rim, bool pressed)
{
    // Both the fill and the outline use area.reduced (0.5f), so the 1-pixel stroke sits on pixel
    // centres and the gradient does not show outside the rim.
    g.setGradientFill (juce::ColourGradient::vertical (top, area.getY(), bottom, area.getBottom()));
    g.fillRoundedRectangle (area.reduced (0.5f), corner);

    // The top line stops a corner radius short of each side so it does not cross the rounded
    // corners, and it sits one pixel down, inside the rim.
    const auto inner = juce::Rectangle<float> (area.getX() + corner, area.getY() + 1.0f,
                                               area.getWidth() - 2.0f * corner, 1.0f);
    g.setColour (pressed ? juce::Colours::black.withAlpha (0.22f) : juce::Colours::white.withAlpha (0.9f));
    g.fillRect (inner);
    // A pressed face gets a second, fainter shadow row under the first, so the sunk look is two
    // rows deep where the raised highlight is one.
    if (pressed)
    {
        g.setColour (juce::Colours::black.withAlpha (0.1f));
        g.fillRect (inner.translated (0.0f, 1.0f));
    }

    // The rim is stroked last so it covers the fill's anti-aliased edge and the ends of the top
    // line.
    g.setColour (rim);
    g.drawRoundedRectangle (area.reduced (0.5f), corner, 1.0f);
}

// Pressed reverses the light: mid-grey fading to the background colour with a dark rim, instead of
// white fading to a slightly darkened light grey with the usual outline.
void greyFace (juce::Graphics& g, juce::Rectangle<float> area, float corner, bool pressed)
{
    if (pressed)
        face (g, area, corner, Palette::midGrey, Palette::background, Palette::dark, true);
    else
        face (g, area, corner, Palette::white, Palette::light.darker (0.06f), Palette::outline, false);
}
} // namespace

namespace WidgetArt
{
void checkBox (juce::Graphics& g, bool ticked)
{
    // A 13x13 box at (1, 1), with a pixel of margin on each side of a 15x15 cell; the gradient
    // runs from light at the top to white, so the box looks recessed.
    const juce::Rectangle<float> box (1.0f, 1.0f, 13.0f, 13.0f);
    g.setGradientFill (juce::ColourGradient::vertical (Palette::light, box.getY(), Palette::white, box.getBottom()));
    g.fillRect (box);
    g.setColour (Palette::midGrey);
    // A one-pixel shade row just under the top edge, inset a pixel at each side so the outline
    // drawn next frames it.
    g.fillRect (box.getX() + 1.0f, box.getY() + 1.0f, box.getWidth() - 2.0f, 1.0f);
    g.setColour (Palette::outline);
    g.drawRect (box, 1.0f);

    if (! ticked)
        return;
    // The tick runs from (4, 7.5) down to (6.5, 10) and up to (11, 4.5), all inside the box;
    // square caps and mitered joins keep its ends and its corner sharp.
    juce::Path tick;
    tick.startNewSubPath (4.0f, 7.5f);
    tick.lineTo (6.5f, 10.0f);
    tick.lineTo (11.0f, 4.5f);
    g.setColour (Palette::dark);
    g.strokePath (tick, juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::square));
}

void radioButton (juce::Graphics& g, bool selected)
{
    // This is the same 13x13 cell as checkBox; the outline goes half a pixel inside so the 1-pixel
    // stroke stays on the filled disc.
    const juce::Rectangle<float> ring (1.0f, 1.0f, 13.0f, 13.0f);
    g.setGradientFill (juce::ColourGradient::vertical (Palette::light, ring.getY(), Palette::white, ring.getBottom()));
    g.fillEllipse (ring);
    g.setColour (Palette::outline);
    g.drawEllipse (ring.reduced (0.5f), 1.0f);

    if (selected)
    {
        g.setColour (Palette::dark);
        // reduced (3.5f) leaves a 6-pixel dot centred in the 13-pixel ring.
        g.fillEllipse (ring.reduced (3.5f));
    }
}

void imageButton (juce::Graphics& g, int kind, int side, bool pressed)
{
    const auto bounds = juce::Rectangle<int> (side, side).toFloat();
    greyFace (g, bounds, side > 30 ? smallCorner * 1.5f : smallCorner, pressed);

    // An odd-sized symbol box centred in the odd-sized button.
    constexpr int largeSide = 43, smallSymbol = 15, largeSymbol = 25;
    // A side of 43 or more gets a 25-pixel symbol, any smaller side gets 15. For side 43 the
    // centre is 21.5 and the box starts at 9; for side 20 it starts at 2.5, which std::round lifts
    // to 3.
    const auto symbolSide = (float) (side >= largeSide ? largeSymbol : smallSymbol);
    auto box = juce::Rectangle<float> (symbolSide, symbolSide).withCentre (bounds.getCentre());
    // Snapping the box corner to whole pixels keeps the pictogram's straight lines crisp instead
    // of spread over two pixels.
    box.setPosition (std::round (box.getX()), std::round (box.getY()));
    if (pressed)
        box.translate ((float) pressedShift, (float) pressedShift);

    Pictograms::draw (g, kind, box, Palette::dark, Palette::white);
}

void textButton (juce::Graphics& g, int width, int height, bool pressed, bool withGloss)
{
    // The body leaves two rows above and a shadow row below.
    const auto body = juce::Rectangle<float> (0.0f, 2.0f, (float) width, (float) height - 5.0f);
    // The shadow is the body moved down one row and narrowed a pixel at each side, so it shows
    // only under the bottom edge. Height 25 gives a body from y 2 to 22, with the shadow reaching
    // 23.
    g.setColour (juce::Colours::black.withAlpha (0.12f));
    g.fillRoundedRectangle (body.translated (0.0f, 1.0f).reduced (1.0f, 0.0f), 4.0f);
    greyFace (g, body, 4.0f, pressed);
    if (withGloss)
        textButtonGloss (g, width, height);
}

void textButtonGloss (juce::Graphics& g, int width, int height)
{
    // The gloss starts at y 3, one row inside the body's top, and fades to clear at half the
    // height; a 1-pixel inset at each side keeps it inside the rim.
    const auto top = 3.0f, bottom = (float) height * 0.5f;
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::white.withAlpha (0.35f), top,
                                                       juce::Colours::white.withAlpha (0.0f), bottom));
    g.fillRoundedRectangle (1.0f, top, (float) width - 2.0f, bottom - top, 3.0f);
}

void windowIcon (juce::Graphics& g, int side)
{
    // A source and its echoes spreading out: the product's reverb.
    const auto s = (float) side;
    // The source sits 4.5 pixels in from the bottom-left corner, and the echoes spread up and to
    // the right of it.
    const juce::Point<float> source (4.5f, s - 4.5f);
    g.setColour (Palette::white);
    g.fillEllipse (juce::Rectangle<float> (5.0f, 5.0f).withCentre (source));

    const float radii[] = { 7.0f, 12.0f, 17.0f };
    const float alphas[] = { 1.0f, 0.75f, 0.5f };
    for (int i = 0; i < 3; ++i)
    {
        juce::Path arc;
        // addCentredArc measures angles clockwise from twelve o'clock, so 0 to halfPi is the
        // quarter from straight up to straight right; radius grows and alpha falls from 1 to 0.5
        // going outward.
        arc.addCentredArc (source.x, source.y, radii[i], radii[i], 0.0f, 0.0f, juce::MathConstants<float>::halfPi,
                           true);
        g.setColour (Palette::white.withAlpha (alphas[i]));
        g.strokePath (arc, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
}

void windowEdge (juce::Graphics& g, int width, int height, int side)
{
    const auto w = (float) width, h = (float) height;
    const auto dark = Palette::black.withAlpha (0.45f), clear = Palette::black.withAlpha (0.0f);
    // The gradient is dark at the chosen edge and clear at the opposite one; any side other than
    // 1, 2 or 3 falls to the right-hand case.
    switch (side)
    {
        case 1: g.setGradientFill (juce::ColourGradient::vertical (dark, 0.0f, clear, h)); break;
        case 2: g.setGradientFill (juce::ColourGradient::vertical (clear, 0.0f, dark, h)); break;
        case 3: g.setGradientFill (juce::ColourGradient::horizontal (dark, 0.0f, clear, w)); break;
        default: g.setGradientFill (juce::ColourGradient::horizontal (clear, 0.0f, dark, w)); break;
    }
    g.fillAll();

    // A crisp line along the edge itself.
    g.setColour (Palette::dark);
    // The edge line follows the same choice, so an unknown side also gets its line on the right.
    switch (side)
    {
        case 1: g.fillRect (0, 0, width, 1); break;
        case 2: g.fillRect (0, height - 1, width, 1); break;
        case 3: g.fillRect (0, 0, 1, height); break;
        default: g.fillRect (width - 1, 0, 1, height); break;
    }
}

void presetGroupIcon (juce::Graphics& g, bool light)
{
    // Pictogram kind 11, named here as the open folder, drawn in a 15x15 box at the origin.
    constexpr int openFolderKind = 11;
    const auto ink = light ? Palette::white : Palette::dark;
    const auto paper = light ? Palette::midGrey.brighter (0.3f) : Palette::light;
    Pictograms::draw (g, openFolderKind, { 0.0f, 0.0f, 15.0f, 15.0f }, ink, paper);
}

void presetIcon (juce::Graphics& g, bool light)
{
    // Two beamed eighth notes.
    g.setColour (light ? Palette::white : Palette::dark);
    // Each note head is a 5.5x4 ellipse tilted by -0.45 radians about its own centre; the second
    // head sits higher and to the right.
    for (auto head : { juce::Point<float> (4.0f, 12.5f), juce::Point<float> (11.5f, 11.0f) })
    {
        juce::Path note;
        note.addEllipse (juce::Rectangle<float> (5.5f, 4.0f).withCentre (head));
        note.applyTransform (juce::AffineTransform::rotation (-0.45f, head.x, head.y));
        g.fillPath (note);
    }
    // The stems stand on the heads' right sides at x 5.5 and x 13; their tops, at y 3 and y 1.5,
    // are the beam's upper corners, so stems and beam join.
    g.fillRect (5.5f, 3.0f, 1.5f, 9.5f);
    g.fillRect (13.0f, 1.5f, 1.5f, 9.5f);
    // The beam is a quadrilateral built in an immediately invoked lambda, 2.5 pixels thick at both
    // ends and rising to the right.
    g.fillPath ([] {
        juce::Path beam;
        beam.startNewSubPath (5.5f, 3.0f);
        beam.lineTo (14.5f, 1.5f);
        beam.lineTo (14.5f, 4.0f);
        beam.lineTo (5.5f, 5.5f);
        beam.closeSubPath();
        return beam;
    }());
}

void modulatorButton (juce::Graphics& g, int symbol, int side, bool pressed)
{
    constexpr int kinds[] = { 9, 10, 6, 5, 14 }; // add, remove, up, down, settings
    const auto bounds = juce::Rectangle<int> (side, side).toFloat();
    // A teal face replaces the grey one; when pressed the gradient runs from the pressed teal down
    // to the key colour.
    if (pressed)
        face (g, bounds, smallCorner, Palette::tealPressed, Palette::tealKey, Palette::tealDark, true);
    else
        face (g, bounds, smallCorner, Palette::tealLight, Palette::tealFace, Palette::tealDark, false);

    // An 11-pixel symbol box, centred and snapped like imageButton's; the pictogram's paper colour
    // matches the face's bottom colour.
    auto box = juce::Rectangle<float> (11.0f, 11.0f).withCentre (bounds.getCentre());
    box.setPosition (std::round (box.getX()), std::round (box.getY()));
    if (pressed)
        box.translate ((float) pressedShift, (float) pressedShift);
    // jlimit clamps symbol to 0..4, so an out-of-range value takes the nearest end: -1 draws add,
    // 7 draws settings.
    Pictograms::draw (g, kinds[juce::jlimit (0, 4, symbol)], box, Palette::tealDark,
                      pressed ? Palette::tealKey : Palette::tealFace);
}

void pitchScalerGrid (juce::Graphics& g, int width, int height)
{
    constexpr int noteWidth = 7;
    constexpr int notesPerOctave = 12;
    constexpr int valueSteps = 4;

    g.fillAll (Palette::gridBackground);
    g.setColour (Palette::gridNoteLine);
    // Three horizontal rules split the height into four value steps; integer division places them,
    // so height 50 gives rows 12, 25 and 37.
    for (int step = 1; step < valueSteps; ++step)
        g.fillRect (0, height * step / valueSteps, width, 1);
    // A vertical line every 7 pixels from x 0; every twelfth line, at x 0, 84, 168 and so on, gets
    // the octave colour.
    for (int x = 0, note = 0; x < width; x += noteWidth, ++note)
    {
        g.setColour (note % notesPerOctave == 0 ? Palette::gridOctaveLine : Palette::gridNoteLine);
        g.fillRect (x, 0, 1, height);
    }
}
} // namespace WidgetArt
