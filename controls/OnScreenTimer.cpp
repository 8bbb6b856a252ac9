#include "OnScreenTimer.h"

ShowingWatcher::ShowingWatcher (juce::Component& component, std::function<void (bool)> callback)
    : juce::ComponentMovementWatcher (&component),
      watched (component),
      onShowingChanged (std::move (callback)),
      showing (component.isShowing())
{
}

void ShowingWatcher::check()
{
    const bool nowShowing = watched.isShowing();
    if (nowShowing == showing)
        return;
    showing = nowShowing;
    if (onShowingChanged != nullptr)
        onShowingChanged (showing);
}

//==============================================================================
OnScreenTimer::OnScreenTimer (juce::Component& owner, std::function<void()> callback)
    : onTick (std::move (callback)),
      component (owner),
      watcher (owner, [this] (bool) { update(); })
{
}

OnScreenTimer::~OnScreenTimer()
{
    stopTimer();
}

void OnScreenTimer::start (int periodMs)
{
    period = juce::jmax (1, periodMs);
    stopTimer(); // a new request counts its period from now
    update();
}

void OnScreenTimer::stop()
{
    period = 0;
    stopTimer();
}

void OnScreenTimer::update()
{
    if (period > 0 && component.isShowing())
    {
        if (! isTimerRunning())
            startTimer (period);
    }
    else
    {
        stopTimer();
    }
}

void OnScreenTimer::timerCallback()
{
    // A window taken off the desktop or minimised tells the component's
    // listeners nothing: the timer finds out here and stops until the
    // component shows again.
    if (! component.isShowing())
    {
        stopTimer();
        watcher.refresh(); // so that the return to the screen is noticed
        return;
    }
    if (onTick != nullptr)
        onTick();
}
