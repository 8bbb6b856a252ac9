#pragma once

#include "BaseGFXController.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A passive film strip showing a frame chosen from a value 0..1: the
    output level meters, or an activity light whose own timer returns it to
    its rest frame. Honours blinking (frame 0 in the off phase). Message
    thread only. */
class GFXAnimation : public BaseGFXController,
                     public juce::Component,
                     public juce::Timer
{
public:
    explicit GFXAnimation (const juce::String& name);

    /** The frame nearest to the value's place among the frames; the value
        is limited to 0..1. */
    void setValue (float value);
    /** Shows that frame; an activity light sets frame 1 and starts the timer. */
    void setFrame (int frameIndex);
    int getFrame() const noexcept { return frame; }

    void updateFromParameter (Parameter* parameter) override;

    /** The common reading, then back to frame 0. */
    void loadFromXml (const juce::XmlElement& element, ParameterManager& parameters, EventsMap& events,
                      juce::Component* editor) override;

    void frameSizeChanged() override;
    void positionChanged() override;
    void blink() override;

    void paint (juce::Graphics& g) override;

    /** Stops the timer and returns to the rest frame. */
    void timerCallback() override;

private:
    void paintWithoutStrip (juce::Graphics& g, int frameIndex) const;

    int frame = 0;
    int restFrame = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GFXAnimation)
};
