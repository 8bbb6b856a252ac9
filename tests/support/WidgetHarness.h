#pragma once

// Headless widget testing: components painted into images and sampled,
// mouse events built from the toolkit's own mouse source and sent straight
// to a component, timers stepped by hand, the message loop pumped.

#include <juce_gui_basics/juce_gui_basics.h>

namespace juce
{
// The toolkit's Linux queue step; the plug-in build has no modal loops, so
// runDispatchLoopUntil is not there.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace widgets
{
/** Delivers every message posted so far on the calling (message) thread.
    Bounded: a lost X connection makes the toolkit report its dead socket as
    work on every call, which would otherwise spin a test forever. */
inline bool pumpMessages()
{
    constexpr int maximumDispatches = 200000;
    for (int dispatched = 0; dispatched < maximumDispatches; ++dispatched)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            return true;
    return false;
}

/** The component painted at scale 1 into an ARGB image of its own size,
    children included, without a window. */
inline juce::Image paintToImage (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()), true);
    juce::Graphics g (image);
    component.paintEntireComponent (g, true);
    return image;
}

/** Whether two colours are within tolerance on every channel. */
inline bool coloursClose (juce::Colour a, juce::Colour b, int tolerance = 2)
{
    return std::abs ((int) a.getRed() - (int) b.getRed()) <= tolerance
        && std::abs ((int) a.getGreen() - (int) b.getGreen()) <= tolerance
        && std::abs ((int) a.getBlue() - (int) b.getBlue()) <= tolerance
        && std::abs ((int) a.getAlpha() - (int) b.getAlpha()) <= tolerance;
}

/** A mouse event at position (component coordinates) for component,
    from the toolkit's main mouse source. */
inline juce::MouseEvent makeMouseEvent (juce::Component& component, juce::Point<float> position,
                                        juce::ModifierKeys modifiers = {}, juce::Point<float> downPosition = {},
                                        int numberOfClicks = 1, bool wasDragged = false)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, modifiers,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &component, &component, now, downPosition, now,
                             numberOfClicks, wasDragged);
}

/** A press, drags through the points, then a release, sent directly to the
    component's handlers (no window needed). Modifiers carry the left button
    while it is down. */
inline void dragThrough (juce::Component& component, std::initializer_list<juce::Point<float>> points,
                         juce::ModifierKeys extraModifiers = {})
{
    if (points.size() == 0)
        return;
    const auto start = *points.begin();
    const auto down = extraModifiers.withFlags (juce::ModifierKeys::leftButtonModifier);
    component.mouseDown (makeMouseEvent (component, start, down, start));
    for (auto it = points.begin() + 1; it != points.end(); ++it)
        component.mouseDrag (makeMouseEvent (component, *it, down, start, 1, true));
    const auto end = *(points.end() - 1);
    component.mouseUp (makeMouseEvent (component, end, extraModifiers, start, 1, points.size() > 1));
}

/** A click (press and release at one point). */
inline void click (juce::Component& component, juce::Point<float> at, juce::ModifierKeys extraModifiers = {})
{
    dragThrough (component, { at }, extraModifiers);
}

/** Installs the toolkit's GUI for one test fixture. */
struct GuiSession
{
    juce::ScopedJuceInitialiser_GUI gui;
};
} // namespace widgets
