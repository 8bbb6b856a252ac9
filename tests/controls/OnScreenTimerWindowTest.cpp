// Timers of controls in a real window on a private Xvfb server: each runs
// only while its component is on screen, whichever way it leaves the screen
// (its own visibility, a parent's, leaving its parent, the window going),
// and runs again when it shows. Needs the xvfb package.

#include "WidgetHarness.h"
#include "WaitFor.h"
#include "XvfbWindowTest.h"

#include "GFXAnimation.h"
#include "OnScreenTimer.h"
#include "StatusBar.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace
{
class OnScreenTimerWindowTest : public XvfbWindowTest
{
protected:
    void SetUp() override
    {
        // The base setup runs first; when it reports a skip, every fixture pointer stays null,
        // which is why each test checks IsSkipped() again before touching them.
        XvfbWindowTest::SetUp();
        if (IsSkipped())
            return;
        // The window is 300 x 200 at desktop position 100, 100. The panel fills it, and the child
        // sits at 10, 10 inside the panel. Nothing is on screen yet, because the window is not
        // added to the desktop until showWindow().
        window = std::make_unique<juce::Component> ("Window");
        window->setBounds (100, 100, 300, 200);
        panel = std::make_unique<juce::Component> ("Panel");
        panel->setBounds (0, 0, 300, 200);
        window->addAndMakeVisible (*panel);
        child = std::make_unique<juce::Component> ("Child");
        child->setBounds (10, 10, 50, 50);
        panel->addAndMakeVisible (*child);
        // The timer watches the child and its callback only counts. The lambda captures this, so
        // the timer must go before the fixture's members, which is why TearDown resets it first.
        timer = std::make_unique<OnScreenTimer> (*child, [this] { ++ticks; });
    }

    void TearDown() override
    {
        // Resets run from the timer down to the window, so nothing outlives what it refers to. All
        // of it happens before the base TearDown, and the message pump then drains whatever
        // removing the components posted.
        timer.reset();
        child.reset();
        panel.reset();
        window.reset();
        if (gui != nullptr)
            widgets::pumpMessages();
        XvfbWindowTest::TearDown();
    }

    void showWindow()
    {
        // With no style flags, addToDesktop gives the window a native peer on the server. The pump
        // afterwards lets the peer's messages arrive, so callers can check isRunning() right after
        // this returns.
        window->addToDesktop (0);
        window->setVisible (true);
        widgets::pumpMessages();
    }

    /** Runs the message loop until done() or the shared deadline. */
    ::testing::AssertionResult pumpUntil (const std::function<bool()>& done) const
    {
        // It retries done() with a pump and a 2 ms sleep between tries. That is short enough for a
        // 5 ms timer to fire several times before the deadline, and on failure the message reports
        // the tick count and whether the timer runs.
        return waitfor::untilTrue (
            "the timer's state", done,
            [this] { return std::to_string (ticks) + " ticks, timer " + (timer->isRunning() ? "running" : "stopped"); },
            [] {
                widgets::pumpMessages();
                juce::Thread::sleep (2);
            });
    }

    std::unique_ptr<juce::Component> window, panel, child;
    std::unique_ptr<OnScreenTimer> timer;
    // Only the timer callback changes this, and it only ever grows, so tests compare it against an
    // earlier value.
    int ticks = 0;
};
} // namespace

TEST_F (OnScreenTimerWindowTest, RunsOnlyWhileItsComponentIsOnScreen)
{
    if (IsSkipped())
        return;

    // Starting only records the request for a 5 ms period; the timer itself cannot run while its
    // component is not showing.
    timer->start (5);
    EXPECT_TRUE (timer->isRequested());
    EXPECT_FALSE (timer->isRunning()) << "the window is not on screen yet";

    showWindow();
    // Showing starts the timer at once, inside showWindow(), without waiting for a tick.
    EXPECT_TRUE (timer->isRunning());
    EXPECT_TRUE (pumpUntil ([this] { return ticks > 0; }));

    struct Case
    {
        const char* how;
        std::function<void()> hide, show;
    };
    // Each show undoes exactly what its hide did, so every case starts from a fully showing tree.
    // The last case puts the window back on the desktop through showWindow().
    const Case cases[] = {
        { "own visibility", [this] { child->setVisible (false); }, [this] { child->setVisible (true); } },
        { "a parent's visibility", [this] { panel->setVisible (false); }, [this] { panel->setVisible (true); } },
        { "the window hidden", [this] { window->setVisible (false); }, [this] { window->setVisible (true); } },
        { "taken from its parent", [this] { panel->removeChildComponent (child.get()); },
          [this] { panel->addAndMakeVisible (*child); } },
        { "a parent taken from the window", [this] { window->removeChildComponent (panel.get()); },
          [this] { window->addAndMakeVisible (*panel); } },
        { "the window off the desktop", [this] { window->removeFromDesktop(); }, [this] { showWindow(); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.how);
        c.hide();
        // A window leaving the desktop tells nobody: the next tick finds out.
        EXPECT_TRUE (pumpUntil ([this] { return ! timer->isRunning(); }));
        EXPECT_TRUE (timer->isRequested()) << "still asked for";

        c.show();
        // Showing restarts the timer synchronously and keeps the period asked for at start(5).
        EXPECT_TRUE (timer->isRunning());
        EXPECT_EQ (timer->getPeriod(), 5);
        // The count is captured here so that only a tick after showing satisfies the wait, not one
        // left over from before hiding.
        const int before = ticks;
        EXPECT_TRUE (pumpUntil ([&] { return ticks > before; })) << "ticks again once shown";
    }

    // stop() clears the request as well as the running timer, so the hide and show that follow
    // have nothing to resume.
    timer->stop();
    EXPECT_FALSE (timer->isRunning());
    EXPECT_FALSE (timer->isRequested());
    child->setVisible (false);
    child->setVisible (true);
    EXPECT_FALSE (timer->isRunning()) << "showing does not start a timer nobody asked for";
}

TEST_F (OnScreenTimerWindowTest, StatusBarTimeoutAndBlinkingCountOnlyOnScreen)
{
    if (IsSkipped())
        return;

    // The status bar and the light are placed in the panel beside the child, so hiding the panel
    // reaches them too. They are local objects and are taken out of the panel again at the end of
    // the test.
    StatusBar bar;
    bar.setBounds (0, 180, 300, 16);
    GFXAnimation light ("Light");
    light.setBounds (100, 10, 20, 20);
    panel->addAndMakeVisible (bar);
    panel->addAndMakeVisible (light);

    // The message asks for a 3000 ms timeout.
    bar.showMessage ("Early Size: 1.2 s", 6, 3000);
    light.startBlinking();
    // isTimeoutRunning and isBlinking report what was asked for, while the ...TimerRunning getters
    // report the real timers; before the window is shown only the former are true.
    EXPECT_TRUE (bar.isTimeoutRunning());
    EXPECT_TRUE (light.isBlinking());
    EXPECT_FALSE (bar.isTimeoutTimerRunning()) << "no window yet";
    EXPECT_FALSE (light.isBlinkTimerRunning());

    showWindow();
    EXPECT_TRUE (bar.isTimeoutTimerRunning());
    EXPECT_TRUE (light.isBlinkTimerRunning());

    // The editor's window closes: the wrapper hides the editor's tree.
    panel->setVisible (false);
    EXPECT_FALSE (bar.isTimeoutTimerRunning());
    EXPECT_FALSE (light.isBlinkTimerRunning());
    // Hiding pauses the timeout rather than expiring it, so the text stays.
    EXPECT_EQ (bar.getText(), "Early Size: 1.2 s") << "the message waits for its time on screen";

    panel->setVisible (true);
    EXPECT_TRUE (bar.isTimeoutTimerRunning());
    // The timeout resumes with the same 3000 ms it was given.
    EXPECT_EQ (bar.getTimeoutMs(), 3000);
    EXPECT_TRUE (light.isBlinkTimerRunning());

    // Stopping blinking and clearing the message cancel the timers while on screen, not only the
    // requests.
    light.stopBlinking();
    bar.clearMessage();
    EXPECT_FALSE (bar.isTimeoutTimerRunning());
    EXPECT_FALSE (light.isBlinkTimerRunning());
    panel->removeChildComponent (&bar);
    panel->removeChildComponent (&light);
}
