#include "SkinArt.h"

#include "HalvenorFonts.h"
#include "SkinArtGlyphs.h"

#include <cmath>
#include <vector>

namespace
{
// ---------------------------------------------------------------- palette
// Deep slate with one ice-blue accent; amber and red only for the meters' top.
namespace Colours
{
const juce::Colour bodyTop { 0xFF1F262F };
const juce::Colour bodyBottom { 0xFF161A20 };
const juce::Colour barTop { 0xFF2A323D };
const juce::Colour barBottom { 0xFF1C222A };
const juce::Colour barEdgeDark { 0xFF0C0F13 };
const juce::Colour barEdgeLight { 0xFF303945 };
const juce::Colour panelTop { 0xFF262E38 };
const juce::Colour panelBottom { 0xFF20272F };
const juce::Colour panelBorder { 0xFF34404C };
const juce::Colour accent { 0xFF6FCFE4 };
const juce::Colour accentDim { 0xFF4C93A6 };
const juce::Colour label { 0xFFB7C3CF };
const juce::Colour subtle { 0xFF7B8896 };
const juce::Colour rule { 0xFF3A4653 };
const juce::Colour wordmark { 0xFFE6EDF3 };

const juce::Colour lcdBackground { 0xFF0A1C22 };
const juce::Colour lcdInk { 0xFF8FE7F4 };
const juce::Colour lcdBezelDark { 0xFF06090B };
const juce::Colour lcdBezelLight { 0xFF3A4552 };

const juce::Colour knobTrack { 0xFF12171C };
const juce::Colour knobCapTop { 0xFF4A5663 };
const juce::Colour knobCapBottom { 0xFF29313A };
const juce::Colour knobRim { 0xFF0E1216 };
const juce::Colour knobPointer { 0xFFF0F7FA };

const juce::Colour buttonTop { 0xFF3A4450 };
const juce::Colour buttonBottom { 0xFF2A323C };
const juce::Colour buttonDownTop { 0xFF1A2027 };
const juce::Colour buttonDownBottom { 0xFF232A32 };
const juce::Colour buttonOutline { 0xFF0E1216 };
const juce::Colour buttonSymbol { 0xFFC9D4DE };

const juce::Colour meterWell { 0xFF0B0F12 };
const juce::Colour meterLow { 0xFF4FD3C4 };
const juce::Colour meterHigh { 0xFFEBBE4E };
const juce::Colour meterPeak { 0xFFF0584E };
} // namespace Colours

// ----------------------------------------------------------------- layout
constexpr int skinWidth = 720, skinHeight = 260;
constexpr int barHeight = 52;

constexpr int knobSide = 48, knobFrames = 61;
constexpr int cellWidth = 58;
constexpr int panelTop = 62, panelHeight = 187, panelPadding = 8;
constexpr int firstRowOffset = 30, rowPitch = 84;
constexpr int labelHeight = 13;

constexpr int buttonWidth = 22, buttonHeight = 21, buttonTop = 16;
constexpr int glyphWidth = 7, glyphHeight = 9, firstCode = 32, codeCount = 96;
constexpr int lcdInset = 4;
constexpr int presetDisplayWidth = 153, displayHeight = 13, decayDisplayWidth = 28;

constexpr int meterWidth = 9, meterHeight = 130, meterFrames = 12, meterSegment = 10, meterGap = 2;
constexpr int meterArea = 40;

struct Section
{
    const char* title;
    int x, columns;
    bool hasMeters;
    int width() const { return 2 * panelPadding + columns * cellWidth + (hasMeters ? meterArea : 0); }
};
const Section sections[] = { { "EARLY REFLECTIONS", 16, 3, false },
                             { "LATE REVERB", 216, 4, false },
                             { "MIX & OUTPUT", 474, 3, true } };

struct KnobSpec
{
    const char* name;      // control and strip name
    const char* parameter; // linked parameter
    const char* label;     // text under the knob
    int section, column, row;
    bool bipolar;          // the arc grows from the centre
};

// In skin order: the output volume first, then the sections' knobs.
const KnobSpec knobs[] = {
    { "OutputVolumeKnob", "Output Volume", "Output", 2, 2, 1, false },
    { "EarlySizeKnob", "Early Size", "Size", 0, 0, 0, false },
    { "EarlyDiffusionKnob", "Early Diffusion", "Diffusion", 0, 1, 0, false },
    { "EarlyAttenuationKnob", "Early Attenuation", "Attenuation", 0, 2, 0, false },
    { "EarlyEqFrequencyKnob", "Early EQ Frequency", "Frequency", 0, 0, 1, false },
    { "EarlyEqGainKnob", "Early EQ Gain", "Gain", 0, 1, 1, true },
    { "EarlyEqBandwidthKnob", "Early EQ Bandwidth", "Bandwidth", 0, 2, 1, false },
    { "LateSizeKnob", "Late Size", "Size", 1, 0, 0, false },
    { "LateDiffusionKnob", "Late Diffusion", "Diffusion", 1, 1, 0, false },
    { "LateFeedbackKnob", "Late Feedback", "Feedback", 1, 2, 0, false },
    { "LateAttenuationKnob", "Late Attenuation", "Attenuation", 1, 3, 0, false },
    { "LateBassCutKnob", "Late Bass Cut", "Bass Cut", 1, 0, 1, false },
    { "LateEqFrequencyKnob", "Late EQ Frequency", "Frequency", 1, 1, 1, false },
    { "LateEqGainKnob", "Late EQ Gain", "Gain", 1, 2, 1, true },
    { "LateEqBandwidthKnob", "Late EQ Bandwidth", "Bandwidth", 1, 3, 1, false },
    { "XFaderKnob", "X Fader", "X Fader", 2, 0, 0, true },
    { "ModulationKnob", "Modulation", "Modulation", 2, 1, 0, false },
    { "PredelayKnob", "Predelay", "Predelay", 2, 2, 0, false },
    { "WetGainKnob", "Wet Gain", "Wet Gain", 2, 0, 1, false },
    { "FxKnob", "FX", "FX", 2, 1, 1, false },
};

/** The EQ groups: a bracket titled "EQ" over these columns of the second row. */
struct EqGroup
{
    int section, firstColumn, lastColumn;
};
const EqGroup eqGroups[] = { { 0, 0, 2 }, { 1, 1, 3 } };

enum class Symbol
{
    settings,
    previous,
    next,
    list
};

struct ButtonSpec
{
    const char* name;
    const char* clickEvent;
    const char* ctrlClickEvent;
    bool autorepeat;
    int x;
    Symbol symbol;
};

// The preset group: previous, the name LCD, next, then the browser.
constexpr int presetGroupX = 236;
constexpr int presetPanelX = presetGroupX + buttonWidth + 4;
constexpr int presetPanelWidth = presetDisplayWidth + 2 * lcdInset;
constexpr int nextButtonX = presetPanelX + presetPanelWidth + 4;
constexpr int browseButtonX = nextButtonX + buttonWidth + 8;
constexpr int decayLabelX = 536;
constexpr int decayPanelX = 576;
constexpr int decayPanelWidth = decayDisplayWidth + 2 * lcdInset;
constexpr int optionsButtonX = skinWidth - 16 - buttonWidth;

const ButtonSpec buttons[] = {
    { "OptionsButton", "Options", "About", true, optionsButtonX, Symbol::settings },
    { "PrevPresetButton", "Select previous preset", "Copy current preset", true, presetGroupX, Symbol::previous },
    { "NextPresetButton", "Select next preset", "Paste copied preset", true, nextButtonX, Symbol::next },
    { "BrowsePresetButton", "Browse presets", "Store current preset", false, browseButtonX, Symbol::list },
};

const juce::Rectangle<int> presetDisplay { presetPanelX + lcdInset, buttonTop + lcdInset, presetDisplayWidth,
                                           displayHeight };
const juce::Rectangle<int> decayDisplay { decayPanelX + lcdInset, buttonTop + lcdInset, decayDisplayWidth,
                                          displayHeight };

juce::Rectangle<int> panelBounds (const Section& s) { return { s.x, panelTop, s.width(), panelHeight }; }

juce::Rectangle<int> knobBounds (const KnobSpec& k)
{
    const auto& s = sections[k.section];
    const int cellX = s.x + panelPadding + k.column * cellWidth;
    return { cellX + (cellWidth - knobSide) / 2, panelTop + firstRowOffset + k.row * rowPitch, knobSide, knobSide };
}

juce::Rectangle<int> meterBounds (int channel)
{
    const auto& s = sections[2];
    const int areaX = s.x + panelPadding + s.columns * cellWidth;
    const int left = areaX + (meterArea - (2 * meterWidth + 6)) / 2;
    return { left + channel * (meterWidth + 6), panelTop + firstRowOffset - 1, meterWidth, meterHeight };
}

// ----------------------------------------------------------------- drawing
juce::Font skinFont (float height, bool bold)
{
    static const juce::Typeface::Ptr regular = juce::Typeface::createSystemTypefaceFor (
        HalvenorFonts::DejaVuSansCondensed_ttf, (size_t) HalvenorFonts::DejaVuSansCondensed_ttfSize);
    static const juce::Typeface::Ptr boldFace = juce::Typeface::createSystemTypefaceFor (
        HalvenorFonts::DejaVuSansCondensedBold_ttf, (size_t) HalvenorFonts::DejaVuSansCondensedBold_ttfSize);
    return juce::Font (bold ? boldFace : regular).withHeight (height);
}

constexpr float arcStart = -0.75f * juce::MathConstants<float>::pi;
constexpr float arcEnd = 0.75f * juce::MathConstants<float>::pi;

void strokeArc (juce::Graphics& g, float cx, float cy, float radius, float from, float to, float thickness)
{
    juce::Path arc;
    arc.addCentredArc (cx, cy, radius, radius, 0.0f, from, to, true);
    g.strokePath (arc, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

/** One knob frame: a dark groove with the value arc, a domed cap and a pointer. */
void drawKnob (juce::Graphics& g, float proportion, bool bipolar)
{
    const float c = knobSide * 0.5f;
    const float arcRadius = 20.0f, capRadius = 14.0f;
    const float angle = arcStart + proportion * (arcEnd - arcStart);

    g.setColour (Colours::knobTrack);
    strokeArc (g, c, c, arcRadius, arcStart, arcEnd, 4.0f);

    const float from = bipolar ? 0.0f : arcStart;
    if (std::abs (angle - from) > 0.01f)
    {
        g.setColour (Colours::accent);
        strokeArc (g, c, c, arcRadius, juce::jmin (from, angle), juce::jmax (from, angle), 2.6f);
    }
    else if (bipolar)
    {
        g.setColour (Colours::accent);
        g.fillEllipse (c - 1.3f, c - arcRadius - 1.3f, 2.6f, 2.6f);
    }

    // Shadow, then the cap lit from above.
    g.setColour (juce::Colours::black.withAlpha (0.45f));
    g.fillEllipse (c - capRadius - 0.5f, c - capRadius + 1.5f, 2.0f * capRadius + 1.0f, 2.0f * capRadius + 1.0f);
    const juce::Rectangle<float> cap (c - capRadius, c - capRadius, 2.0f * capRadius, 2.0f * capRadius);
    g.setGradientFill (juce::ColourGradient::vertical (Colours::knobCapTop, cap.getY(), Colours::knobCapBottom,
                                                       cap.getBottom()));
    g.fillEllipse (cap);
    g.setColour (Colours::knobRim);
    g.drawEllipse (cap, 1.0f);
    g.setColour (juce::Colours::white.withAlpha (0.16f));
    strokeArc (g, c, c, capRadius - 1.5f, -1.1f, 1.1f, 1.0f);

    const float sine = std::sin (angle), cosine = -std::cos (angle);
    juce::Path pointer;
    pointer.startNewSubPath (c + sine * 4.5f, c + cosine * 4.5f);
    pointer.lineTo (c + sine * (capRadius - 2.5f), c + cosine * (capRadius - 2.5f));
    g.setColour (Colours::knobPointer);
    g.strokePath (pointer, juce::PathStrokeType (2.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

juce::Image knobStrip (bool bipolar)
{
    juce::Image strip (juce::Image::ARGB, knobSide, knobSide * knobFrames, true, juce::SoftwareImageType());
    juce::Graphics g (strip);
    for (int frame = 0; frame < knobFrames; ++frame)
    {
        juce::Graphics::ScopedSaveState state (g);
        g.setOrigin (0, frame * knobSide);
        g.reduceClipRegion (0, 0, knobSide, knobSide);
        drawKnob (g, (float) frame / (float) (knobFrames - 1), bipolar);
    }
    return strip;
}

juce::Colour meterColour (int segment)
{
    return segment >= 10 ? Colours::meterPeak : segment >= 8 ? Colours::meterHigh : Colours::meterLow;
}

/** Frame n lights the lowest n of the eleven segments. */
juce::Image meterStrip()
{
    juce::Image strip (juce::Image::RGB, meterWidth, meterHeight * meterFrames, true, juce::SoftwareImageType());
    juce::Graphics g (strip);
    g.fillAll (Colours::meterWell);
    for (int frame = 0; frame < meterFrames; ++frame)
        for (int segment = 0; segment < meterFrames - 1; ++segment)
        {
            const int y = frame * meterHeight + meterHeight - (segment + 1) * meterSegment - segment * meterGap;
            const juce::Rectangle<float> area (0.0f, (float) y, (float) meterWidth, (float) meterSegment);
            const auto colour = meterColour (segment);
            if (segment < frame)
            {
                g.setColour (colour);
                g.fillRoundedRectangle (area, 1.5f);
                g.setColour (juce::Colours::white.withAlpha (0.35f));
                g.fillRect (area.getX() + 1.0f, area.getY() + 1.0f, area.getWidth() - 2.0f, 1.0f);
            }
            else
            {
                g.setColour (Colours::meterWell.interpolatedWith (colour, 0.16f));
                g.fillRoundedRectangle (area, 1.5f);
            }
        }
    return strip;
}

void drawSymbol (juce::Graphics& g, Symbol symbol, juce::Point<float> centre, juce::Colour colour)
{
    g.setColour (colour);
    const float x = centre.x, y = centre.y;
    switch (symbol)
    {
        case Symbol::previous:
        case Symbol::next:
        {
            const float d = symbol == Symbol::next ? 1.0f : -1.0f;
            juce::Path triangle;
            triangle.addTriangle (x - 3.0f * d, y - 4.5f, x - 3.0f * d, y + 4.5f, x + 4.0f * d, y);
            g.fillPath (triangle);
            break;
        }
        case Symbol::list:
            for (int row = -1; row <= 1; ++row)
            {
                const float rowY = y + (float) row * 4.0f;
                g.fillRect (x - 6.0f, rowY - 1.0f, 2.0f, 2.0f);
                g.fillRect (x - 2.5f, rowY - 1.0f, 8.5f, 2.0f);
            }
            break;
        case Symbol::settings:
        {
            const float knobX[] = { 2.5f, -2.0f, 1.0f };
            for (int row = -1; row <= 1; ++row)
            {
                const float rowY = y + (float) row * 4.5f;
                g.fillRect (x - 6.0f, rowY - 0.5f, 12.0f, 1.0f);
                g.fillEllipse (x + knobX[row + 1] - 2.0f, rowY - 2.0f, 4.0f, 4.0f);
            }
            break;
        }
    }
}

/** Released, then pressed: the face sinks and the symbol takes the accent. */
juce::Image buttonStrip (Symbol symbol)
{
    juce::Image strip (juce::Image::ARGB, buttonWidth, buttonHeight * 2, true, juce::SoftwareImageType());
    juce::Graphics g (strip);
    for (int pressed = 0; pressed < 2; ++pressed)
    {
        const juce::Rectangle<float> area (0.0f, (float) (pressed * buttonHeight), (float) buttonWidth,
                                           (float) buttonHeight);
        const auto face = area.reduced (0.5f);
        g.setGradientFill (juce::ColourGradient::vertical (pressed ? Colours::buttonDownTop : Colours::buttonTop,
                                                           face.getY(),
                                                           pressed ? Colours::buttonDownBottom : Colours::buttonBottom,
                                                           face.getBottom()));
        g.fillRoundedRectangle (face, 3.0f);
        g.setColour (pressed ? juce::Colours::black.withAlpha (0.35f) : juce::Colours::white.withAlpha (0.14f));
        g.fillRect (face.getX() + 3.0f, face.getY() + 1.0f, face.getWidth() - 6.0f, 1.0f);
        g.setColour (Colours::buttonOutline);
        g.drawRoundedRectangle (face, 3.0f, 1.0f);
        drawSymbol (g, symbol, area.getCentre().translated (0.0f, pressed ? 1.0f : 0.0f),
                    pressed ? Colours::accent : Colours::buttonSymbol);
    }
    return strip;
}

/** 96 cells of 7 x 9 for the codes 32 to 127, then the same characters
    inverted as the caret forms; opaque on the displays' own background. */
juce::Image fontStrip()
{
    juce::Image strip (juce::Image::RGB, glyphWidth, glyphHeight * codeCount * 2, true, juce::SoftwareImageType());
    juce::Graphics g (strip);
    g.fillAll (Colours::lcdBackground);
    const auto ghost = Colours::lcdBackground.interpolatedWith (Colours::lcdInk, 0.05f);

    for (int caret = 0; caret < 2; ++caret)
        for (int code = 0; code < codeCount; ++code)
        {
            const int top = (caret * codeCount + code) * glyphHeight;
            if (caret != 0)
            {
                g.setColour (Colours::lcdInk);
                g.fillRect (0, top, glyphWidth, glyphHeight);
            }
            const char* dots = SkinArtGlyphs::rows[code];
            for (int row = 0; row < SkinArtGlyphs::rowsPerGlyph; ++row)
                for (int column = 0; column < SkinArtGlyphs::columns; ++column)
                {
                    const bool lit = dots[row * SkinArtGlyphs::columns + column] == '#';
                    if (caret != 0)
                    {
                        if (! lit)
                            continue;
                        g.setColour (Colours::lcdBackground);
                    }
                    else
                        g.setColour (lit ? Colours::lcdInk : ghost);
                    g.fillRect (1 + column, top + 1 + row, 1, 1);
                }
        }
    return strip;
}

// -------------------------------------------------------------- background
void drawText (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, float height, bool bold,
               juce::Colour colour, juce::Justification justification, float tracking = 0.0f)
{
    g.setColour (colour);
    g.setFont (skinFont (height, bold).withExtraKerningFactor (tracking));
    g.drawText (text, area, justification, false);
}

float textWidth (const juce::String& text, float height, bool bold, float tracking = 0.0f)
{
    return skinFont (height, bold).withExtraKerningFactor (tracking).getStringWidthFloat (text);
}

/** A recessed LCD window in the displays' background colour. */
void drawLcdPanel (juce::Graphics& g, juce::Rectangle<int> panel)
{
    const auto outer = panel.toFloat();
    g.setColour (Colours::lcdBezelLight);
    g.drawRoundedRectangle (outer.expanded (1.5f).translated (0.0f, 0.5f), 3.5f, 1.0f);
    g.setColour (Colours::lcdBezelDark);
    g.fillRoundedRectangle (outer.expanded (1.0f), 3.0f);
    g.setColour (Colours::lcdBackground);
    g.fillRoundedRectangle (outer, 2.0f);
    // The inner shadow stays outside the display's own rectangle.
    g.setColour (juce::Colours::black.withAlpha (0.35f));
    g.fillRect (panel.getX() + 2, panel.getY(), panel.getWidth() - 4, 1);
}

void drawPanel (juce::Graphics& g, const Section& section)
{
    const auto area = panelBounds (section).toFloat();
    g.setColour (juce::Colours::black.withAlpha (0.3f));
    g.fillRoundedRectangle (area.translated (0.0f, 1.5f), 6.0f);
    g.setGradientFill (juce::ColourGradient::vertical (Colours::panelTop, area.getY(), Colours::panelBottom,
                                                       area.getBottom()));
    g.fillRoundedRectangle (area, 6.0f);
    g.setColour (Colours::panelBorder);
    g.drawRoundedRectangle (area.reduced (0.5f), 6.0f, 1.0f);
    g.setColour (juce::Colours::white.withAlpha (0.05f));
    g.fillRect (area.getX() + 6.0f, area.getY() + 1.0f, area.getWidth() - 12.0f, 1.0f);

    const float tracking = 0.12f;
    const int titleX = (int) area.getX() + 12, titleY = (int) area.getY() + 7;
    drawText (g, section.title, { titleX, titleY, 200, 14 }, 11.5f, true, Colours::accent,
              juce::Justification::centredLeft, tracking);
    const int ruleX = titleX + (int) std::ceil (textWidth (section.title, 11.5f, true, tracking)) + 8;
    g.setColour (Colours::rule);
    g.fillRect (ruleX, titleY + 7, (int) area.getRight() - 12 - ruleX, 1);
}

void drawEqBracket (juce::Graphics& g, const EqGroup& group)
{
    const auto& s = sections[group.section];
    const int left = s.x + panelPadding + group.firstColumn * cellWidth + 8;
    const int right = s.x + panelPadding + (group.lastColumn + 1) * cellWidth - 8;
    const int y = panelTop + firstRowOffset + rowPitch - 11;
    const int textW = (int) std::ceil (textWidth ("EQ", 10.0f, true, 0.1f)) + 10;
    const int middle = (left + right) / 2;

    g.setColour (Colours::rule);
    g.fillRect (left, y, middle - textW / 2 - left, 1);
    g.fillRect (middle + textW / 2, y, right - middle - textW / 2, 1);
    g.fillRect (left, y, 1, 4);
    g.fillRect (right - 1, y, 1, 4);
    drawText (g, "EQ", { middle - textW / 2, y - 6, textW, 12 }, 10.0f, true, Colours::subtle,
              juce::Justification::centred, 0.1f);
}

void drawBackground (juce::Graphics& g)
{
    g.setGradientFill (juce::ColourGradient::vertical (Colours::bodyTop, (float) barHeight, Colours::bodyBottom,
                                                       (float) skinHeight));
    g.fillAll();

    // Top bar: the name, the preset LCD group, the decay time, the options.
    g.setGradientFill (juce::ColourGradient::vertical (Colours::barTop, 0.0f, Colours::barBottom, (float) barHeight));
    g.fillRect (0, 0, skinWidth, barHeight);
    g.setColour (Colours::barEdgeDark);
    g.fillRect (0, barHeight, skinWidth, 1);
    g.setColour (Colours::barEdgeLight);
    g.fillRect (0, barHeight + 1, skinWidth, 1);
    g.setColour (juce::Colours::white.withAlpha (0.06f));
    g.fillRect (0, 0, skinWidth, 1);

    drawText (g, "HALVENOR", { 16, 8, 180, 24 }, 22.0f, true, Colours::wordmark, juce::Justification::centredLeft,
              0.06f);
    drawText (g, "STEREO REVERB", { 17, 31, 180, 13 }, 10.0f, false, Colours::accentDim,
              juce::Justification::centredLeft, 0.28f);

    drawLcdPanel (g, { presetPanelX, buttonTop, presetPanelWidth, buttonHeight });
    drawLcdPanel (g, { decayPanelX, buttonTop, decayPanelWidth, buttonHeight });
    drawText (g, "DECAY", { decayLabelX, buttonTop, decayPanelX - 6 - decayLabelX, buttonHeight }, 10.0f, true,
              Colours::subtle, juce::Justification::centredRight, 0.1f);
    drawText (g, "s", { decayPanelX + decayPanelWidth + 5, buttonTop, 12, buttonHeight }, 11.0f, false,
              Colours::subtle, juce::Justification::centredLeft);

    for (const auto& section : sections)
        drawPanel (g, section);
    for (const auto& group : eqGroups)
        drawEqBracket (g, group);

    for (const auto& knob : knobs)
    {
        const auto bounds = knobBounds (knob);
        const juce::Rectangle<int> labelArea (bounds.getCentreX() - cellWidth / 2, bounds.getBottom() + 1, cellWidth,
                                              labelHeight);
        drawText (g, knob.label, labelArea, 11.0f, false, Colours::label, juce::Justification::centred);
    }

    for (int channel = 0; channel < 2; ++channel)
    {
        const auto meter = meterBounds (channel);
        const auto well = meter.expanded (2).toFloat();
        g.setColour (Colours::barEdgeLight);
        g.drawRoundedRectangle (well.expanded (0.5f).translated (0.0f, 0.5f), 2.5f, 1.0f);
        g.setColour (Colours::meterWell);
        g.fillRoundedRectangle (well, 2.0f);
        // Level with the knob labels of the second row.
        drawText (g, channel == 0 ? "L" : "R",
                  { meter.getX() - 4, panelTop + firstRowOffset + rowPitch + knobSide + 1, meter.getWidth() + 8,
                    labelHeight },
                  11.0f, false, Colours::label, juce::Justification::centred);
    }
}

juce::Image background()
{
    juce::Image image (juce::Image::RGB, skinWidth, skinHeight, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    drawBackground (g);
    return image;
}

// --------------------------------------------------------------- skin.xml
juce::String hexColour (juce::Colour colour) { return colour.toString().toUpperCase(); }

juce::String position (juce::Rectangle<int> bounds)
{
    return "    <pos left=\"" + juce::String (bounds.getX()) + "\" top=\"" + juce::String (bounds.getY()) + "\"/>\n";
}

juce::String link (const juce::String& parameter)
{
    return "    <links>\n      <link as=\"connectedTo\" param=\"" + parameter + "\"/>\n    </links>\n";
}

juce::String displayElement (const char* tag, const char* name, const char* parameter, bool readOnly,
                             juce::Rectangle<int> bounds)
{
    juce::String text;
    text << "  <" << tag << " name=\"" << name << "\" backgroundColour=\"" << hexColour (Colours::lcdBackground)
         << "\" caretColour=\"" << hexColour (Colours::lcdInk) << "\" readonly=\"" << (readOnly ? "yes" : "no")
         << "\">\n"
         << link (parameter) << "    <gfx resource=\"Fonts.png\" fontHeight=\"" << glyphHeight
         << "\" firstASCII=\" \"/>\n"
         << position (bounds) << "    <size width=\"" << bounds.getWidth() << "\" height=\"" << bounds.getHeight()
         << "\"/>\n  </" << tag << ">\n";
    return text;
}

juce::String skinXml()
{
    juce::String text;
    text << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         << "<!-- Written by tools/artgen with the skin's images; regenerate, do not edit. -->\n"
         << "<PluginEditor application=\"Halvenor\" background=\"Background.png\">\n";

    for (const auto& button : buttons)
        text << "  <Button name=\"" << button.name << "\" clickEvent=\"onRelease\" autorepeat=\""
             << (button.autorepeat ? "yes" : "no") << "\">\n"
             << "    <gfx resource=\"" << button.name << ".png\" framesNum=\"2\"/>\n"
             << position ({ button.x, buttonTop, buttonWidth, buttonHeight }) << "    <actions>\n"
             << "      <action type=\"onClick\" event=\"" << button.clickEvent << "\"/>\n"
             << "      <action type=\"onClickWithCtrl\" event=\"" << button.ctrlClickEvent << "\"/>\n"
             << "    </actions>\n  </Button>\n";

    text << displayElement ("Display", "PresetNameDisplay", "Current Preset Name", false, presetDisplay);

    const char* meters[] = { "LeftVUMeter", "RightVUMeter" };
    for (int channel = 0; channel < 2; ++channel)
        text << "  <Animation name=\"" << meters[channel] << "\">\n"
             << "    <gfx resource=\"" << meters[channel] << ".png\" framesNum=\"" << meterFrames << "\"/>\n"
             << position (meterBounds (channel)) << "  </Animation>\n";

    for (const auto& knob : knobs)
        text << "  <Knob name=\"" << knob.name << "\">\n"
             << link (knob.parameter) << "    <gfx resource=\"" << knob.name << ".png\" framesNum=\"" << knobFrames
             << "\"/>\n"
             << position (knobBounds (knob)) << "  </Knob>\n";

    text << displayElement ("DisplayFloat", "DecayTimeDisplay", "Decay Time", true, decayDisplay);
    return text + "</PluginEditor>\n";
}

// ---------------------------------------------------------------- catalogue
struct SkinFile
{
    juce::String name;
    juce::Image image;
};

std::vector<SkinFile> skinImages()
{
    std::vector<SkinFile> files;
    files.push_back ({ "Background.png", background() });
    files.push_back ({ "Fonts.png", fontStrip() });
    for (const auto& button : buttons)
        files.push_back ({ juce::String (button.name) + ".png", buttonStrip (button.symbol) });
    const auto meter = meterStrip();
    files.push_back ({ "LeftVUMeter.png", meter });
    files.push_back ({ "RightVUMeter.png", meter });
    for (const auto& knob : knobs)
        files.push_back ({ juce::String (knob.name) + ".png", knobStrip (knob.bipolar) });
    return files;
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    juce::MemoryOutputStream bytes;
    if (! juce::PNGImageFormat().writeImageToStream (image, bytes))
        return false;
    return file.replaceWithData (bytes.getData(), bytes.getDataSize());
}

// ------------------------------------------------------------------ preview
/** Draws text into a display's rectangle the way the display does: centred
    cells, each copied from the font strip; caretIndex takes the caret form. */
void drawDisplayText (juce::Graphics& g, const juce::Image& font, juce::Rectangle<int> bounds, const juce::String& text,
                      int caretIndex)
{
    g.setColour (Colours::lcdBackground);
    g.fillRect (bounds);
    const int cells = bounds.getWidth() / glyphWidth;
    const int x0 = bounds.getX() + (bounds.getWidth() - cells * glyphWidth) / 2;
    const int y0 = bounds.getY() + (bounds.getHeight() - glyphHeight) / 2;
    for (int i = 0; i < cells; ++i)
    {
        const int code = juce::jlimit (firstCode, firstCode + codeCount - 1,
                                       i < text.length() ? (int) text[i] : (int) ' ');
        const int row = (code - firstCode + (i == caretIndex ? codeCount : 0)) * glyphHeight;
        g.drawImage (font, x0 + i * glyphWidth, y0, glyphWidth, glyphHeight, 0, row, glyphWidth, glyphHeight);
    }
}

void drawFrame (juce::Graphics& g, const juce::Image& strip, int frameHeight, int frame, juce::Point<int> at)
{
    g.drawImage (strip, at.x, at.y, strip.getWidth(), frameHeight, 0, frame * frameHeight, strip.getWidth(),
                 frameHeight);
}
} // namespace

namespace SkinArt
{
bool writeSkin (const juce::File& folder)
{
    if (! folder.createDirectory())
        return false;

    juce::String list = "# Written by tools/artgen together with the skin; regenerate, do not edit.\n"
                        "set(HALVENOR_SKIN_FILES\n  ${CMAKE_CURRENT_LIST_DIR}/skin.xml\n";
    for (const auto& file : skinImages())
    {
        if (! writePng (file.image, folder.getChildFile (file.name)))
            return false;
        list << "  ${CMAKE_CURRENT_LIST_DIR}/" << file.name << "\n";
    }
    return folder.getChildFile ("skin.xml").replaceWithText (skinXml(), false, false, "\n")
           && folder.getChildFile ("Skin.cmake").replaceWithText (list + ")\n", false, false, "\n");
}

juce::Image renderPreview (int scale)
{
    auto face = background();
    {
        juce::Graphics g (face);
        const auto font = fontStrip();
        drawDisplayText (g, font, presetDisplay, "Cathedral Hall", 14);
        drawDisplayText (g, font, decayDisplay, "4.43", -1);

        const auto meter = meterStrip();
        drawFrame (g, meter, meterHeight, 9, meterBounds (0).getPosition());
        drawFrame (g, meter, meterHeight, 7, meterBounds (1).getPosition());

        int n = 0;
        for (const auto& knob : knobs)
        {
            const int frame = (n * 23 + 7) % knobFrames;
            drawFrame (g, knobStrip (knob.bipolar), knobSide, n == 0 ? 30 : frame, knobBounds (knob).getPosition());
            ++n;
        }
        for (const auto& button : buttons)
            drawFrame (g, buttonStrip (button.symbol), buttonHeight, button.symbol == Symbol::next ? 1 : 0,
                       { button.x, buttonTop });
    }
    if (scale <= 1)
        return face;

    juce::Image large (juce::Image::RGB, face.getWidth() * scale, face.getHeight() * scale, false,
                       juce::SoftwareImageType());
    juce::Graphics g (large);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.drawImageTransformed (face, juce::AffineTransform::scale ((float) scale));
    return large;
}
} // namespace SkinArt
