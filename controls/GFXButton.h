#pragma once

#include "BaseGFXController.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The skin's push button: a two-frame strip (released, pressed) over a
    toolkit button. A click raises one named event, a click with Ctrl held
    another, and the button may repeat while held. Its tooltip names the
    event a click would raise. Message thread only. */
class GFXButton : public BaseGFXController,
                  public juce::Button
{
public:
    /** The repeat timings last given to the toolkit button; the toolkit's
        own defaults (no repeat) until the skin sets them. */
    struct RepeatSpeed
    {
        int initialDelayMs = -1;
        int repeatDelayMs = 0;
        int minimumDelayMs = -1;
    };

    /** Sized for the name until the skin's frame size replaces it. */
    explicit GFXButton (const juce::String& name);

    // Both bases take listeners of their own kind.
    using GUIController::addListener;
    using juce::Button::addListener;

    /** "onClick" and "onClickWithCtrl"; other types are ignored. */
    void setAction (const juce::String& type, int eventId, const juce::String& displayName) override;

    /** The common reading, then "clickEvent" and "autorepeat" for a
        "Button" element only, then the skin geometry. */
    void loadFromXml (const juce::XmlElement& element, ParameterManager& parameters, EventsMap& events,
                      juce::Component* editor) override;

    int getClickEventId() const noexcept { return clickEventId; }
    int getCtrlClickEventId() const noexcept { return ctrlClickEventId; }
    RepeatSpeed getRepeatSpeed() const noexcept { return repeatSpeed; }

    void clicked (const juce::ModifierKeys& modifiers) override;
    void mouseEnter (const juce::MouseEvent& event) override;
    void modifierKeysChanged (const juce::ModifierKeys& modifiers) override;

protected:
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    bool hasAnyAction() const noexcept { return clickEventId != -1 || ctrlClickEventId != -1; }
    void updateTooltip (const juce::ModifierKeys& modifiers);
    void applyRepeatSpeed (RepeatSpeed speed);
    void paintFallback (juce::Graphics& g, bool shouldDrawButtonAsDown);

    int clickEventId = -1;
    int ctrlClickEventId = -1;
    juce::String clickEventName;
    juce::String ctrlClickEventName;
    RepeatSpeed repeatSpeed;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GFXButton)
};
