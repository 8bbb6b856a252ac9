#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Tells its owner each time a component comes on screen or leaves it, that
    is when juce::Component::isShowing() changes: through the component's own
    visibility or a parent's, its being added to or taken from a parent, or
    its window appearing or going. It listens to the component and to every
    parent up to the window. A window taken off the desktop without going
    (removeFromDesktop) or minimised tells nobody; OnScreenTimer checks again
    at its next tick. Message thread. */
class ShowingWatcher : private juce::ComponentMovementWatcher
{
public:
    ShowingWatcher (juce::Component& component, std::function<void (bool showing)> onShowingChanged);

    /** The state last reported (what isShowing() answered then). */
    bool isShowing() const noexcept { return showing; }
    /** Takes the present state without reporting it, for an owner that
        found out by itself that the component left the screen. */
    void refresh() { showing = watched.isShowing(); }

private:
    // A window coming back from being minimised moves or resizes.
    void componentMovedOrResized (bool, bool) override { check(); }
    void componentPeerChanged() override { check(); }
    void componentVisibilityChanged() override { check(); }
    using juce::ComponentMovementWatcher::componentMovedOrResized;
    using juce::ComponentMovementWatcher::componentVisibilityChanged;
    void check();

    juce::Component& watched;
    std::function<void (bool)> onShowingChanged;
    bool showing;

    JUCE_DECLARE_NON_COPYABLE (ShowingWatcher)
};

/** A timer that runs only while its component is on screen. start() asks
    for ticks at a period; while the component is hidden (or has no window)
    the timer does not run, and it starts again with the same period when the
    component shows. So a hidden editor's controls never wake the message
    thread. Message thread. */
class OnScreenTimer : private juce::Timer
{
public:
    OnScreenTimer (juce::Component& component, std::function<void()> onTick);
    ~OnScreenTimer() override;

    /** Asks for ticks every periodMs (restarting the count); they come
        while the component is showing. */
    void start (int periodMs);
    /** No more ticks. */
    void stop();

    /** True from start() to stop(), shown or not. */
    bool isRequested() const noexcept { return period > 0; }
    int getPeriod() const noexcept { return period; }
    /** True while the timer really runs: requested and on screen. */
    bool isRunning() const noexcept { return isTimerRunning(); }

private:
    void timerCallback() override;
    void update();

    std::function<void()> onTick;
    int period = 0;
    juce::Component& component;
    ShowingWatcher watcher;

    JUCE_DECLARE_NON_COPYABLE (OnScreenTimer)
};
