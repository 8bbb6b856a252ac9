#pragma once

#include "BaseGFXController.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The skin's continuous control: a film strip of knob pictures over a
    rotary slider turned by dragging vertically. Writes the linked
    parameter's normalised value and brackets each drag in a change gesture
    so the host records it as one. Without a strip it draws the toolkit
    slider with the value and the parameter's name. Message thread only. */
class GFXKnob : public BaseGFXController,
                public juce::Slider
{
public:
    explicit GFXKnob (const juce::String& name);

    // Both bases take listeners; each keeps its own kind.
    using GUIController::addListener;
    using juce::Slider::addListener;

    /** Shows the value without notification, so it is never written back. */
    void updateFromParameter (Parameter* parameter) override;

    /** Links, actions, strip and position, then takes the frame size there. */
    void loadFromXml (const juce::XmlElement& element, ParameterManager& parameters, EventsMap& events,
                      juce::Component* editor) override;

    void startedDragging() override;
    void stoppedDragging() override;
    void valueChanged() override;

    void paint (juce::Graphics& g) override;

    // The parameter handling and the strip-less look that GFXSwitch shares.

    /** Slider value := the parameter's normalised value, silently. */
    static void showParameterValue (juce::Slider& slider, const Parameter& parameter);
    /** A user change: the linked parameter first, then the listeners. */
    static void writeUserValue (GUIController& control, const juce::Slider& slider);
    /** The parameter's gesture, then the listeners'; nothing when unlinked. */
    static void beginUserGesture (GUIController& control);
    static void endUserGesture (GUIController& control);
    /** Outline, the slider's own drawing, the value text and parameter name. */
    static void paintWithoutStrip (juce::Graphics& g, juce::Slider& slider, const GUIController& control,
                                   const juce::String& unlinkedValueText);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GFXKnob)
};
