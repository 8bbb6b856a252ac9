#pragma once

#include "BaseGFXController.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A knob with a coarse value grid and a choice of drag direction, for
    strips that show a switch in a few positions. Its parameter handling is
    the knob's (GFXKnob). Message thread only. */
class GFXSwitch : public BaseGFXController,
                  public juce::Slider
{
public:
    enum Style
    {
        vertical = 0,
        horizontal = 1,
        rotary = 2
    };

    explicit GFXSwitch (const juce::String& name);

    // Both bases take listeners; each keeps its own kind.
    using GUIController::addListener;
    using juce::Slider::addListener;

    void updateFromParameter (Parameter* parameter) override;

    /** As the knob, then the "style" attribute ("Rotary", "Horizontal",
        "Vertical", any case); other values keep the current style. */
    void loadFromXml (const juce::XmlElement& element, ParameterManager& parameters, EventsMap& events,
                      juce::Component* editor) override;

    void startedDragging() override;
    void stoppedDragging() override;
    void valueChanged() override;

    void paint (juce::Graphics& g) override;

    int getStyle() const noexcept { return style; }

    /** Sets the slider style that the style field selects. */
    void applySliderStyle();

private:
    int style = rotary;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GFXSwitch)
};
