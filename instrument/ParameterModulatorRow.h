#pragma once

#include "ComboBoxEx.h"
#include "ParameterModulator.h"

/** One row of the modulator's table: a source selector, a destination
    selector and an amount slider (-1..1), light blue while selected. A
    press anywhere on it, its children included, selects it; every change of
    a selector or the slider goes to the modulator. Message thread only. */
class ParameterModulator::Row : public juce::Component,
                                public ComboBoxEx::Listener,
                                public juce::Slider::Listener
{
public:
    static constexpr int selectorWidth = 150;
    static constexpr int gap = 2;
    static constexpr juce::uint32 selectedColour = 0xFFADD8E6; // light blue

    Row (ParameterModulator& owner, const juce::Array<SelectorItem>& sourceItems,
         const juce::Array<SelectorItem>& destinationItems);
    ~Row() override;

    ComboBoxEx& getSourceSelector() noexcept { return sourceSelector; }
    ComboBoxEx& getDestinationSelector() noexcept { return destinationSelector; }
    juce::Slider& getAmountSlider() noexcept { return amountSlider; }

    /** The row as the selectors and the slider show it. */
    int getSource() const noexcept { return sourceSelector.getSelectedId(); }
    int getDestination() const noexcept { return destinationSelector.getSelectedId(); }
    double getAmount() const { return amountSlider.getValue(); }

    void setSelected (bool shouldBeSelected);
    bool isSelected() const noexcept { return selected; }

    void comboBoxChanged (ComboBoxEx* comboBox) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    ComboBoxEx sourceSelector;
    ComboBoxEx destinationSelector;
    juce::Slider amountSlider;
    ParameterModulator& owner;
    bool selected = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Row)
};
