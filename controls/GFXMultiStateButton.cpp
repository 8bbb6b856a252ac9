/*
 * Implements the multi-state button, whose state is an index among statesNum states. The state is
 * set only from the linked parameter, from setState, or back to 0 by the timer. A click never
 * changes the state; it only raises the event registered for a plain or a Ctrl click. loadFromXml
 * reads the common controller data, the position and the size, then the style, state count, strip
 * and click behaviour when the element is a MultiStateButton. paintButton turns the state and the
 * press into a strip frame: flat style uses one frame per state, 3D style a released and a pressed
 * frame per state. Without a strip, a disc whose size follows the state is drawn in a square.
 */
#include "GFXMultiStateButton.h"

#include "ButtonFocus.h"
#include "GreyLevel.h"
#include "Resources.h"
#include "SkinXml.h"
#include "TextNumbers.h"
#include "XmlAttributes.h"

#include <cmath>

namespace
{
constexpr int squareSize = 16;
constexpr float pressedGreyLevel = 0.4f;
constexpr float releasedGreyLevel = 0.9f;
constexpr float largestDiscDiameter = 10.0f;
constexpr float smallestDiscDiameter = 2.0f;
constexpr int threeDFramesPerState = 2;
} // namespace

GFXMultiStateButton::GFXMultiStateButton (const juce::String& name)
    : juce::Button (name)
{
    // The toolkit's own toggling is off, so a click leaves state alone and only raises events.
    setClickingTogglesState (false);
    takeNoKeyboardFocus (*this);
}

GFXMultiStateButton::~GFXMultiStateButton()
{
    stopTimer();
}

void GFXMultiStateButton::setAction (const juce::String& type, int eventId, const juce::String&)
{
    // Only these two types are kept; an id left at -1 means no event, as clicked checks.
    if (type == "onClick")
        clickEventId = eventId;
    else if (type == "onClickWithCtrl")
        ctrlClickEventId = eventId;
}

void GFXMultiStateButton::updateFromParameter (Parameter* parameter)
{
    if (parameter == nullptr)
        return;
    const float value = juce::jlimit (0.0f, 1.0f, parameter->getNormalisedValue());
    // Rounds to the nearest state. With 4 states, 0.5 gives floor(3*0.5+0.5) = 2, and 0.4 gives
    // floor(1.7) = 1.
    setState ((int) std::floor ((float) (statesNum - 1) * value + 0.5f));
}

void GFXMultiStateButton::loadFromXml (const juce::XmlElement& element, ParameterManager& parameters,
                                       EventsMap& events, juce::Component* editor)
{
    // Uses GUIController's reading, not BaseGFXController's, then reads position and size
    // separately.
    GUIController::loadFromXml (element, parameters, events, editor);
    loadPosition (element);
    loadSize (element);

    if (hasSkinTag (element, "MultiStateButton"))
    {
        const auto styleName = getAttributeIgnoringCase (element, "style");
        if (styleName == "2D")
            style = flatStyle;
        else if (styleName == "3D")
            style = threeDStyle;

        const int states = getLeadingInteger (getAttributeIgnoringCase (element, "states"));
        // Counts below 2 leave the current count, so statesNum - 1 stays at least 1 for the
        // divisions in updateFromParameter and paintWithoutStrip.
        if (states >= 2)
            statesNum = states;

        // The strip's own frame count is not read: style and states give it.
        if (const auto* gfx = findSkinChild (element, "gfx"))
        {
            juce::Image image;
            getResourceImage (getAttributeIgnoringCase (*gfx, "resource"), image);
            // The frame count follows the style: 3 states give 3 frames flat and 6 frames in 3D.
            if (image.isValid())
                setImage (image, style == flatStyle ? statesNum : threeDFramesPerState * statesNum);
        }

        // Only a value that is present changes the moment the click fires; otherwise the toolkit's
        // setting stays.
        if (const auto onPress = readClickOnPress (element))
            setTriggeredOnMouseDown (*onPress);

        // The button never turns itself on, so the toolkit's group has nothing to tell.
        setRadioGroupId (getLeadingInteger (getAttributeIgnoringCase (element, "radioGroupId")),
                         juce::dontSendNotification);
    }

    repaint();
}

void GFXMultiStateButton::setState (int newState)
{
    // An unchanged state skips the repaint, which also holds for the timer's fall-back to 0.
    if (newState == state)
        return;
    state = newState;
    repaint();
}

void GFXMultiStateButton::frameSizeChanged()
{
    applyFrameSize (*this);
}

void GFXMultiStateButton::positionChanged()
{
    applyPosition (*this);
}

void GFXMultiStateButton::blink()
{
    repaint();
}

void GFXMultiStateButton::clicked (const juce::ModifierKeys& modifiers)
{
    // No fall-back to the plain click; the state follows its owner, not clicks.
    const int eventId = modifiers.isCtrlDown() ? ctrlClickEventId : clickEventId;
    // A Ctrl-click with no Ctrl event sends nothing; it does not fall back to the plain click's
    // event.
    if (eventId != -1)
        sendEvent (eventId);
}

void GFXMultiStateButton::timerCallback()
{
    stopTimer();
    setState (0);
}

int GFXMultiStateButton::frameFor (bool pressed) const
{
    const int pressedOffset = pressed ? 1 : 0;
    // The disabled look is left to the strip's owner: it does not change the frame.
    if (isInBlinkOffPhase())
        return style == threeDStyle ? pressedOffset : 0;
    // In 3D, state 2 pressed gives frame 2*2+1 = 5; released gives frame 4.
    return style == threeDStyle ? threeDFramesPerState * state + pressedOffset : state;
}

void GFXMultiStateButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted,
                                       bool shouldDrawButtonAsDown)
{
    // The pressed look needs the mouse both over the button and down, so dragging off the button
    // shows it released.
    const bool pressed = shouldDrawButtonAsHighlighted && shouldDrawButtonAsDown;
    if (hasStrip())
        drawFrame (g, frameFor (pressed));
    else
        paintWithoutStrip (g, pressed);
}

void GFXMultiStateButton::paintWithoutStrip (juce::Graphics& g, bool pressed) const
{
    // jmax keeps the 16-pixel square at the top-left edge when the button is smaller than the
    // square.
    const int left = juce::jmax (0, (getWidth() - squareSize) / 2);
    const int top = juce::jmax (0, (getHeight() - squareSize) / 2);
    const juce::Rectangle<int> square (left, top, squareSize, squareSize);

    g.setColour (greyLevel (pressed ? pressedGreyLevel : releasedGreyLevel));
    g.fillRect (square);
    g.setColour (juce::Colours::black);
    g.drawRect (square, 1);

    // The diameter grows from 2 at state 0 to 12 at the last state; with 3 states, state 1 gives
    // 0.5*10+2 = 7.
    const float diameter = (float) state / (float) (statesNum - 1) * largestDiscDiameter + smallestDiscDiameter;
    g.fillEllipse (juce::Rectangle<float> (diameter, diameter).withCentre (square.getCentre().toFloat()));
}
