#pragma once

#include "MusicKeyboard.h"
#include "ParameterModulator.h"

#include <array>

/** The modulator's second page: the matrix's pitch scale, one value 0..1 per
    MIDI note, as 128 bars 7 pixels wide over a grid, above a keyboard that
    shows which note each bar belongs to. A left press or drag draws
    freehand; a right press starts a straight line that the next press
    finishes (right presses chain a polyline). It writes only to the matrix
    and shows what comes back through the modulator, so without a matrix the
    mouse moves only the crosshair. The keyboard takes no mouse input: a
    press on it reaches the scaler and sets that note to 0. Message thread
    only. */
class ParameterModulator::PitchScaler : public juce::Component
{
public:
    static constexpr int numNotes = ParameterModulationMatrix::numNotes;
    static constexpr int keyboardHeight = 56;
    static constexpr float noteWidth = 7.0f;
    static constexpr juce::uint32 barColour = 0xFFFF8400;
    static constexpr juce::uint32 barFillColour = 0x80FF8400;
    static constexpr juce::uint32 crosshairColour = 0x40FF8400;
    static constexpr juce::uint32 lineColour = 0xBFFF0000;

    /** Background width x (background height + 56): 897 x 256 with the grid. */
    PitchScaler (ParameterModulator& owner, const juce::Image& background);

    /** The owner's writes; a note outside 0..127 is ignored. */
    void setValue (int note, float value);
    float getValue (int note) const noexcept;

    /** Writes the values of the line's columns to the matrix, each note the
        value at its first column. */
    void applyLine (juce::Point<int> a, juce::Point<int> b);

    juce::Rectangle<int> getCurveArea() const noexcept { return curveArea; }
    bool isLineMode() const noexcept { return lineMode; }
    juce::Point<int> getMousePosition() const noexcept { return mousePosition; }
    MusicKeyboard& getKeyboard() noexcept { return keyboard; }

    void paint (juce::Graphics& g) override;
    void mouseMove (const juce::MouseEvent& event) override;
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;

private:
    void recordPosition (const juce::MouseEvent& event);

    juce::Image background;
    MusicKeyboard keyboard { "Pitch scale keyboard" };
    juce::Point<int> mousePosition;
    juce::Rectangle<int> curveArea;
    bool lineMode = false;
    juce::Point<int> lineStart;
    std::array<float, numNotes> values {};
    ParameterModulator& owner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PitchScaler)
};
