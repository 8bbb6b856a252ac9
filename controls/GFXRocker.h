#pragma once

#include "BaseGFXController.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A two-ended rocker switch: pressing its less or more half raises that
    half's event (another one with Ctrl held) and shows the half pressed
    until the mouse is released. Its strip has three frames: less pressed,
    at rest, more pressed. Message thread only. */
class GFXRocker : public BaseGFXController,
                  public juce::Component
{
public:
    enum Orientation
    {
        vertical = 0, // halves top (more) and bottom (less)
        horizontal = 1 // halves left (less) and right (more)
    };

    enum State
    {
        lessHeld = 0,
        atRest = 1,
        moreHeld = 2
    };

    explicit GFXRocker (const juce::String& name);

    /** "onLessClick", "onMoreClick", "onLessClickWithCtrl",
        "onMoreClickWithCtrl"; other types are ignored. */
    void setAction (const juce::String& type, int eventId, const juce::String& displayName) override;

    /** The common reading, the "type" attribute of a Rocker element
        ("vertical" or "horizontal"), then the strip's geometry. */
    void loadFromXml (const juce::XmlElement& element, ParameterManager& parameters, EventsMap& events,
                      juce::Component* editor) override;

    void paint (juce::Graphics& g) override;

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

    int getOrientation() const noexcept { return orientation; }

private:
    /** The half under a point: lessHeld or moreHeld. */
    State halfAt (juce::Point<int> position) const noexcept;
    void paintWithoutStrip (juce::Graphics& g) const;

    int orientation = vertical;
    int lessEventId = -1;
    int moreEventId = -1;
    int lessCtrlEventId = -1;
    int moreCtrlEventId = -1;
    int state = atRest;
    bool dragFlag = false; // while set the rocker is drawn at rest

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GFXRocker)
};
