#pragma once

#include "BaseGFXController.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The skin's button that shows one of N states and raises named events
    like a push button. The state comes from the linked parameter's
    normalised value, from setState, or falls back to 0 through the timer;
    a click never changes it. The strip holds one frame per state ("2D") or
    two, released and pressed ("3D"). Message thread only. */
class GFXMultiStateButton : public BaseGFXController,
                            public juce::Button,
                            public juce::Timer
{
public:
    static constexpr int flatStyle = 0;
    static constexpr int threeDStyle = 1;
    static constexpr int defaultStatesNum = 2;

    explicit GFXMultiStateButton (const juce::String& name);
    ~GFXMultiStateButton() override;

    // Both bases take listeners of their own kind.
    using GUIController::addListener;
    using juce::Button::addListener;
    using juce::Button::clicked;

    /** "onClick" and "onClickWithCtrl"; other types are ignored. */
    void setAction (const juce::String& type, int eventId, const juce::String& displayName) override;

    /** The state nearest to the value's place among the states; the value
        is limited to 0..1. */
    void updateFromParameter (Parameter* parameter) override;

    /** Links, actions, position and size, then for a "MultiStateButton"
        element the style, state count, strip, click moment and radio group. */
    void loadFromXml (const juce::XmlElement& element, ParameterManager& parameters, EventsMap& events,
                      juce::Component* editor) override;

    /** Shows that state; the editor drives a MIDI learn button this way. */
    void setState (int newState);
    // The toolkit button's own state (normal, over, down) stays reachable.
    using juce::Button::setState;
    int getState() const noexcept { return state; }
    int getStatesNum() const noexcept { return statesNum; }
    int getStyle() const noexcept { return style; }
    int getClickEventId() const noexcept { return clickEventId; }
    int getCtrlClickEventId() const noexcept { return ctrlClickEventId; }

    void frameSizeChanged() override;
    void positionChanged() override;
    void blink() override;

    /** Raises the click's event (the Ctrl-click's with Ctrl held). */
    void clicked (const juce::ModifierKeys& modifiers) override;

    /** Stops the timer and falls back to state 0. */
    void timerCallback() override;

protected:
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    int frameFor (bool pressed) const;
    void paintWithoutStrip (juce::Graphics& g, bool pressed) const;

    int style = flatStyle;
    int state = 0;
    int statesNum = defaultStatesNum;
    int clickEventId = -1;
    int ctrlClickEventId = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GFXMultiStateButton)
};
