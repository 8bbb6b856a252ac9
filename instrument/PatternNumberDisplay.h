#pragma once

#include "GUIController.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** Shows the linked parameter's integer value, a pattern number, with four
    film-strip digits (or grey text cells without strips). Three ways of
    writing it: as a note ("P." then a name such as C-5), as a plain two-digit
    number, or as bank and slot ("1-01"). Each way has its own range, which
    limits the shown value. Accepts no mouse input; disabled, it shows four
    blanks. Message thread only.

    The skin gives the ranges but not the way of writing: the display starts
    in note mode and only setMode() chooses another. */
class PatternNumberDisplay : public GUIController,
                             public juce::Component
{
public:
    class PatternNumberDisplayDigit;
    class PatternNumberDisplayFirstDigit;
    class PatternNumberDisplaySecondDigit;
    class PatternNumberDisplayThirdDigit;
    class PatternNumberDisplayFourthDigit;

    enum Mode
    {
        noteMode = 0,
        numericMode = 1,
        bankAndSlotMode = 2
    };

    static constexpr int numDigits = 4;
    static constexpr int minimumSlotMax = 4;
    static constexpr int maximumSlotMax = 16;
    static constexpr int defaultWidth = 100;
    static constexpr int defaultHeight = 40;

    explicit PatternNumberDisplay (const juce::String& name);
    ~PatternNumberDisplay() override;

    /** Shows the parameter's integer value. */
    void updateFromParameter (Parameter* parameter) override;

    /** Links and actions, then, for a "PatternNumberDisplay" element, the
        ranges, the slots per bank, the position, the size and the digits. */
    void loadFromXml (const juce::XmlElement& element, ParameterManager& parameters, EventsMap& events,
                      juce::Component* editor) override;

    /** Stores v limited to the mode's range (unlimited in an unknown mode)
        and updates the digits when the stored value changed. */
    void setValue (int v);
    int getValue() const noexcept { return value; }

    /** Chooses the way of writing (any int; values other than the three
        modes keep the value unlimited and the digits as they are), limits the
        value to the new mode's range and redraws the digits. */
    void setMode (int newMode);
    int getMode() const noexcept { return mode; }

    /** Sets every existing digit from the value and the mode. */
    void updateDigits();

    int getNumDigitComponents() const noexcept { return digits.size(); }
    /** Null for an index out of range. */
    PatternNumberDisplayDigit* getDigit (int index) const noexcept;

    int getSlotMax() const noexcept { return slotMax; }

    void enablementChanged() override;

private:
    struct Limits
    {
        int minimum, maximum;
    };

    bool limitsFor (int modeToQuery, Limits& limits) const noexcept;
    int limitToMode (int v) const noexcept;
    void createDigits (const juce::XmlElement& gfx, int width, int height);

    juce::OwnedArray<PatternNumberDisplayDigit> digits;
    int value = 0;
    int notePatternMin = 0, notePatternMax = 127;
    int numericPatternMin = 1, numericPatternMax = 16;
    int bankAndSlotPatternMin = 1, bankAndSlotPatternMax = 96;
    int slotMax = 12;
    int mode = noteMode;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PatternNumberDisplay)
};
