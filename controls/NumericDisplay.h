#pragma once

#include "GUIController.h"
#include "NumericDisplayDigit.h"
#include "NumericDisplaySign.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A number shown as a row of digit cells, with a sign cell in front when
    the range goes below zero. The user changes it by dragging vertically on
    the digit whose place should change (or, in continuous mode, anywhere in
    steps of the second place); upwards raises it. Shows and writes the
    linked parameter's value in real units and brackets each drag in a
    change gesture. Raises no events. Message thread only. */
class NumericDisplay : public GUIController,
                       public juce::Component
{
public:
    /** The place value a drag changes by one step per this many pixels, for
        the first five digits; later digits keep the fifth's. */
    static constexpr int pixelsPerStepUnit = 5;
    static constexpr int stepPlaces = 5;
    static constexpr int minimumPixelsPerStep = pixelsPerStepUnit;

    explicit NumericDisplay (const juce::String& name);
    ~NumericDisplay() override;

    /** Limits the value to the range and shows it; with notify and a linked
        parameter, a change is written and reported to the listeners. */
    void setValue (double newValue, bool notify);
    double getValue() const noexcept { return value; }

    void updateFromParameter (Parameter* parameter) override;

    /** Links and actions, then, for a "NumericDisplay" element, the digits,
        range, drag mode, cells and position. */
    void loadFromXml (const juce::XmlElement& element, ParameterManager& parameters, EventsMap& events,
                      juce::Component* editor) override;

    int getDigitsNum() const noexcept { return digitsNum; }
    double getFirstDigitOrder() const noexcept { return firstDigitOrder; }
    double getMinValue() const noexcept { return minValue; }
    double getMaxValue() const noexcept { return maxValue; }
    bool isContinuous() const noexcept { return continuous; }
    double getDragStep() const noexcept { return dragStep; }
    int getPixelsPerStep() const noexcept { return pixelsPerStep; }

    int getNumDigitCells() const noexcept { return digits.size(); }
    NumericDisplayDigit* getDigitCell (int index) const noexcept { return digits[index]; }
    NumericDisplaySign* getSignCell() const noexcept { return sign.get(); }

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void enablementChanged() override;
    void paint (juce::Graphics& g) override;

private:
    void readNumbers (const juce::XmlElement& element);
    void createSign (const juce::XmlElement& element);
    void createDigits (const juce::XmlElement& element);
    void addDigit (const juce::Image& strip);
    int digitIndexAt (int x) const noexcept;
    void refreshCells();
    void removeCells();

    std::unique_ptr<NumericDisplaySign> sign;
    juce::Image signStrip;
    juce::OwnedArray<NumericDisplayDigit> digits;
    int digitsNum = 1;
    double firstDigitOrder = 1.0;
    double scale = 1.0;
    double topWeight = 1.0;
    int alwaysShownFrom = 1;
    double minValue = 0.0;
    double maxValue = 0.0;
    double value = 0.0;

    double dragStartValue = 0.0;
    double dragStep = 0.0;
    int pixelsPerStep = minimumPixelsPerStep;
    bool dragging = false;

    int cellWidth = 0;
    int cellHeight = 0;
    bool continuous = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NumericDisplay)
};
