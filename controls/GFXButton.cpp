/*
 * Implements a skin push button that raises event ids rather than toggling. Clicks pick the Ctrl
 * or plain action by the modifiers held, the tooltip follows the same choice as Ctrl is pressed or
 * released, and skin XML may set press-triggering and auto-repeat. Painting uses the two-frame
 * strip when one is loaded, else a grey box with the name.
 */
#include "GFXButton.h"

#include "ButtonFocus.h"
#include "GreyLevel.h"
#include "SkinXml.h"
#include "XmlAttributes.h"

namespace
{
constexpr float nameFontHeight = 12.0f;
constexpr int unnamedSize = 18;
constexpr int namePadding = 8;

// Strip frame indices: the strip's first cell is the released look, its second the pressed one.
constexpr int releasedFrame = 0;
constexpr int pressedFrame = 1;

constexpr float pressedGreyLevel = 0.4f;
constexpr float releasedGreyLevel = 0.9f;
const juce::Colour disabledNameColour { 0xFF808080 };

// First repeat a second after the press, then ten a second, no acceleration.
constexpr GFXButton::RepeatSpeed autoRepeatOn { 1000, 100, -1 };
// Zero delays make the toolkit's repeat timer stop at its first tick.
constexpr GFXButton::RepeatSpeed autoRepeatOff { 0, 0, -1 };
} // namespace

GFXButton::GFXButton (const juce::String& name)
    : juce::Button (name)
{
    // A click raises events only; the button never keeps a toggled state.
    setClickingTogglesState (false);
    takeNoKeyboardFocus (*this);
    const int width = name.isEmpty()
                          ? unnamedSize
                          : (int) juce::Font (nameFontHeight).getStringWidthFloat (name) + namePadding;
    setSize (width, unnamedSize);
}

void GFXButton::setAction (const juce::String& type, int eventId, const juce::String& displayName)
{
    if (type == "onClick")
    {
        clickEventId = eventId;
        clickEventName = displayName;
    }
    else if (type == "onClickWithCtrl")
    {
        ctrlClickEventId = eventId;
        ctrlClickEventName = displayName;
    }
}

void GFXButton::loadFromXml (const juce::XmlElement& element, ParameterManager& parameters, EventsMap& events,
                             juce::Component* editor)
{
    BaseGFXController::loadFromXml (element, parameters, events, editor);

    // Derived controls read their own tags and skip these.
    if (hasSkinTag (element, "Button"))
    {
        if (const auto onPress = readClickOnPress (element))
            setTriggeredOnMouseDown (*onPress);

        // Any value other than "yes" or "no", or no attribute, leaves the repeat timing as it was.
        const auto autorepeat = getAttributeIgnoringCase (element, "autorepeat");
        if (autorepeat == "yes")
            applyRepeatSpeed (autoRepeatOn);
        else if (autorepeat == "no")
            applyRepeatSpeed (autoRepeatOff);
    }

    // Placed after everything is read, so the skin's geometry replaces the name-based size from
    // the constructor.
    placeComponent (*this);
}

void GFXButton::clicked (const juce::ModifierKeys& modifiers)
{
    // No fall-back to the plain click: a Ctrl-click without its own action raises nothing.
    const int eventId = modifiers.isCtrlDown() ? ctrlClickEventId : clickEventId;
    // -1 marks a missing action, so nothing is sent.
    if (eventId != -1)
        sendEvent (eventId);
}

void GFXButton::mouseEnter (const juce::MouseEvent& event)
{
    juce::Button::mouseEnter (event);
    // Refreshed on entry and on each modifier change, so the tooltip swaps while the pointer rests
    // over the button.
    updateTooltip (event.mods);
}

void GFXButton::modifierKeysChanged (const juce::ModifierKeys& modifiers)
{
    juce::Button::modifierKeysChanged (modifiers);
    updateTooltip (modifiers);
}

void GFXButton::updateTooltip (const juce::ModifierKeys& modifiers)
{
    // A button without actions keeps the tooltip its owner gave it.
    if (! hasAnyAction())
        return;
    // With Ctrl held but no Ctrl action, the plain click's name is shown.
    setTooltip (modifiers.isCtrlDown() && ctrlClickEventId != -1 ? ctrlClickEventName : clickEventName);
}

void GFXButton::applyRepeatSpeed (RepeatSpeed speed)
{
    // Kept so getRepeatSpeed reports the timings last handed to the toolkit button.
    repeatSpeed = speed;
    setRepeatSpeed (speed.initialDelayMs, speed.repeatDelayMs, speed.minimumDelayMs);
}

void GFXButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    if (! hasStrip())
    {
        paintFallback (g, shouldDrawButtonAsHighlighted && shouldDrawButtonAsDown);
        return;
    }
    // The pressed frame needs both flags: a press dragged off the button shows the released frame.
    drawFrame (g, shouldDrawButtonAsHighlighted && shouldDrawButtonAsDown ? pressedFrame : releasedFrame);
}

void GFXButton::paintFallback (juce::Graphics& g, bool shouldDrawButtonAsDown)
{
    g.fillAll (greyLevel (shouldDrawButtonAsDown ? pressedGreyLevel : releasedGreyLevel));
    g.setColour (juce::Colours::black);
    g.drawRect (getLocalBounds());

    // An unnamed button is just the box and border.
    if (getName().isEmpty())
        return;
    g.setColour (isEnabled() ? juce::Colours::black : disabledNameColour);
    g.setFont (nameFontHeight);
    g.drawText (getName(), getLocalBounds(), juce::Justification::centred, true);
}
