/*
 * Implements a two-half rocker. mouseDown finds the half under the pointer, holds it, and at once
 * raises the plain or Ctrl event for "less" or "more". Dragging only changes the look, and mouseUp
 * returns the rocker to rest. state and dragFlag together choose the strip frame: the held state's
 * value, or atRest's while dragged off the held half. The "type" attribute of a Rocker element
 * sets the orientation; only "vertical" and "horizontal" change it.
 */
#include "GFXRocker.h"

#include "GreyLevel.h"
#include "SkinXml.h"
#include "XmlAttributes.h"

namespace
{
constexpr float backgroundGreyLevel = 0.9f;
constexpr float pressedHalfGreyLevel = 0.5f;
constexpr float restingHalfGreyLevel = 0.7f;
// A one-pixel gap on each side of the middle line separates the halves.
constexpr int halfGap = 1;

juce::Colour halfColour (bool pressed)
{
    return greyLevel (pressed ? pressedHalfGreyLevel : restingHalfGreyLevel);
}
} // namespace

GFXRocker::GFXRocker (const juce::String& name) : juce::Component (name) {}

void GFXRocker::setAction (const juce::String& type, int eventId, const juce::String&)
{
    if (type == "onLessClick")
        lessEventId = eventId;
    else if (type == "onMoreClick")
        moreEventId = eventId;
    else if (type == "onLessClickWithCtrl")
        lessCtrlEventId = eventId;
    else if (type == "onMoreClickWithCtrl")
        moreCtrlEventId = eventId;
}

void GFXRocker::loadFromXml (const juce::XmlElement& element, ParameterManager& parameters, EventsMap& events,
                             juce::Component* editor)
{
    BaseGFXController::loadFromXml (element, parameters, events, editor);
    if (hasSkinTag (element, "Rocker"))
    {
        const auto type = getAttributeIgnoringCase (element, "type");
        // Any other value keeps the orientation that was set before.
        if (type == "vertical")
            orientation = vertical;
        else if (type == "horizontal")
            orientation = horizontal;
    }
    placeComponent (*this);
}

void GFXRocker::paint (juce::Graphics& g)
{
    if (hasStrip())
        drawFrame (g, dragFlag ? (int) atRest : state);
    else
        paintWithoutStrip (g);
}

void GFXRocker::mouseDown (const juce::MouseEvent& event)
{
    dragFlag = false;
    const auto half = halfAt (event.getPosition());
    // The event is raised on press, not on release, so releasing the mouse off the rocker does not
    // cancel it.
    state = half;

    const bool ctrl = event.mods.isCtrlDown();
    // The Ctrl events are separate ids with no fall-back; an id of -1 means nothing is sent.
    const int eventId = half == moreHeld ? (ctrl ? moreCtrlEventId : moreEventId)
                                         : (ctrl ? lessCtrlEventId : lessEventId);
    if (eventId != -1)
        sendEvent (eventId);
    repaint();
}

void GFXRocker::mouseDrag (const juce::MouseEvent& event)
{
    // Like a button: off the held half the rocker shows its rest frame,
    // back on it the half is held again. A drag raises no event.
    const auto position = event.getPosition();
    const bool overHeldHalf = getLocalBounds().contains (position) && halfAt (position) == state;
    // Repaints only when the pointer crosses onto or off the held half.
    if (dragFlag == ! overHeldHalf)
        return;
    dragFlag = ! overHeldHalf;
    repaint();
}

void GFXRocker::mouseUp (const juce::MouseEvent&)
{
    dragFlag = false;
    // Release always ends at rest, whichever half was held or where the mouse went.
    state = atRest;
    repaint();
}

GFXRocker::State GFXRocker::halfAt (juce::Point<int> position) const noexcept
{
    if (orientation == horizontal)
        return position.x > getWidth() / 2 ? moreHeld : lessHeld;
    // Vertical: the top side is "more"; with height 40, y=19 is more and y=20 is less.
    return position.y < getHeight() / 2 ? moreHeld : lessHeld;
}

void GFXRocker::paintWithoutStrip (juce::Graphics& g) const
{
    const int width = getWidth();
    const int height = getHeight();
    g.fillAll (greyLevel (backgroundGreyLevel));

    if (orientation == horizontal)
    {
        // With width 40, the halves are 19 wide, at x 0 and x 21, leaving columns 19 and 20 as the
        // gap.
        const int halfWidth = width / 2 - halfGap;
        g.setColour (halfColour (state == lessHeld));
        g.fillRect (0, 0, halfWidth, height);
        g.setColour (halfColour (state == moreHeld));
        g.fillRect (width / 2 + halfGap, 0, halfWidth, height);
    }
    else
    {
        const int halfHeight = height / 2 - halfGap;
        // The top half is coloured for "more", matching halfAt.
        g.setColour (halfColour (state == moreHeld));
        g.fillRect (0, 0, width, halfHeight);
        g.setColour (halfColour (state == lessHeld));
        g.fillRect (0, height / 2 + halfGap, width, halfHeight);
    }

    g.setColour (juce::Colours::black);
    g.drawRect (getLocalBounds(), 1);
}
