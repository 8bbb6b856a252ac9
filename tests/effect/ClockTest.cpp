#include "Clock.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct Switch
{
    int tick; // counted from 1
    bool on;
    bool operator== (const Switch& other) const { return tick == other.tick && on == other.on; }
};

std::ostream& operator<< (std::ostream& out, const Switch& s)
{
    return out << "{" << s.tick << ", " << (s.on ? "on" : "off") << "}";
}

std::vector<Switch> runTicks (Clock& clock, int numTicks)
{
    std::vector<Switch> switches;
    for (int i = 1; i <= numTicks; ++i)
        if (clock.tick())
            switches.push_back ({ i, clock.isOn() });
    return switches;
}

void configure (Clock& clock, double tempo, double sampleRate = 44100.0)
{
    clock.setSampleRate (sampleRate);
    clock.setTempo (tempo);
}
} // namespace

TEST (Clock, SwitchesOnAndOffAtStepGates)
{
    // 120 bpm at 44100 Hz: a beat is 22050 samples, a step 5512.5.
    Clock clock;
    configure (clock, 120.0);
    clock.start (0.0);

    const std::vector<Switch> expected { { 1, true }, { 2758, false }, { 5514, true },
                                         { 8270, false }, { 11026, true }, { 13783, false } };
    EXPECT_EQ (runTicks (clock, 13783), expected);
}

TEST (Clock, StoppedClockDoesNothing)
{
    Clock clock;
    configure (clock, 120.0);
    EXPECT_TRUE (runTicks (clock, 1000).empty());
    EXPECT_EQ (clock.getPosition(), 0.0);

    clock.stop(); // stopping a stopped clock changes nothing
    EXPECT_FALSE (clock.isRunning());
    EXPECT_TRUE (runTicks (clock, 10).empty());
}

TEST (Clock, StartWhileRunningChangesNothing)
{
    Clock clock;
    configure (clock, 120.0);
    clock.start (0.0);
    runTicks (clock, 100);
    const double position = clock.getPosition();

    clock.start (3.0);
    EXPECT_EQ (clock.getPosition(), position);
    EXPECT_TRUE (clock.isOn());
    // The schedule keeps going: the gate closes at 2758 as before.
    EXPECT_EQ (runTicks (clock, 2658), (std::vector<Switch> { { 2658, false } }));
}

TEST (Clock, StopResetsPositionAndState)
{
    Clock clock;
    configure (clock, 120.0);
    clock.start (0.0);
    runTicks (clock, 100);

    clock.stop();
    EXPECT_FALSE (clock.isRunning());
    EXPECT_EQ (clock.getPosition(), 0.0);
    EXPECT_FALSE (clock.isOn());
    EXPECT_FALSE (clock.isOff());

    // Starting again switches on from the unset state at once.
    clock.start (0.0);
    EXPECT_EQ (runTicks (clock, 1), (std::vector<Switch> { { 1, true } }));
}

TEST (Clock, NegativePositionStaysUnsetUntilZero)
{
    Clock clock;
    configure (clock, 120.0);
    clock.start (-0.01); // 220.5 samples before the first beat

    for (int i = 1; i <= 221; ++i)
    {
        ASSERT_FALSE (clock.tick()) << i;
        ASSERT_FALSE (clock.isOn());
        ASSERT_FALSE (clock.isOff());
    }
    EXPECT_TRUE (clock.tick());
    EXPECT_TRUE (clock.isOn());
}

TEST (Clock, OffClockOpensAtOnceOnABoundary)
{
    Clock clock;
    configure (clock, 120.0);
    clock.start (0.0);
    runTicks (clock, 3000); // off since 2758

    ASSERT_TRUE (clock.isOff());
    clock.setPosition (0.25); // exactly the next step boundary
    EXPECT_EQ (runTicks (clock, 1), (std::vector<Switch> { { 1, true } }));
}

TEST (Clock, DegenerateTempoNeverSwitches)
{
    for (const double tempo : { 0.0, -120.0 })
    {
        Clock clock;
        configure (clock, tempo);
        clock.start (0.5);

        EXPECT_TRUE (runTicks (clock, 50000).empty()) << tempo;
        EXPECT_FALSE (clock.isOn());
        EXPECT_EQ (clock.getPosition(), 0.5);

        // A usable tempo from the host resumes the schedule at the next tick.
        clock.setTempo (120.0);
        EXPECT_EQ (runTicks (clock, 1), (std::vector<Switch> { { 1, true } })) << tempo;
    }
}

TEST (Clock, TinyTempoClampsTheWaitInsteadOfOverflowing)
{
    Clock clock;
    configure (clock, 1.0e-300);
    clock.start (0.0);

    // On from the unset state; the gate's end is out of reach, not wrapped around.
    EXPECT_EQ (runTicks (clock, 50000), (std::vector<Switch> { { 1, true } }));
    EXPECT_TRUE (clock.isOn());
}

TEST (Clock, RescheduleOnSampleRateChange)
{
    Clock clock;
    configure (clock, 120.0, 44100.0);
    clock.start (0.0);
    runTicks (clock, 1);

    // At 88200 Hz a beat is 44100 samples; the gate closes at 0.125 beats,
    // 5512.5 samples in, less the two new samples' worth already ticked:
    // 5511 samples to wait, so the switch comes in tick 5512.
    clock.setSampleRate (88200.0);
    EXPECT_EQ (runTicks (clock, 6000), (std::vector<Switch> { { 5512, false } }));
}

TEST (Clock, FirstHalfOfStep)
{
    struct Case
    {
        double position;
        bool firstHalf;
    };
    for (const Case c : { Case { 0.1, true }, Case { 0.2, false }, Case { 0.25, false }, Case { 0.26, true },
                          Case { 1.05, true } })
    {
        Clock clock;
        clock.setPosition (c.position);
        EXPECT_EQ (clock.isInFirstHalfOfStep(), c.firstHalf) << c.position;
    }
}

namespace
{
struct RecordingListener : Clock::Listener
{
    RecordingListener (std::vector<std::string>& logToUse, std::string nameToUse)
        : log (logToUse), name (std::move (nameToUse)) {}

    void clockRunningChanged (Clock*) override { log.push_back (name + " running"); }
    void clockStateChanged (Clock* clock) override
    {
        log.push_back (name + " state");
        if (removeSelfOnState)
            clock->removeListener (this);
    }

    std::vector<std::string>& log;
    std::string name;
    bool removeSelfOnState = false;
};
} // namespace

TEST (Clock, ListenersHearChangesLastToFirst)
{
    std::vector<std::string> log;
    RecordingListener first (log, "first"), second (log, "second");
    second.removeSelfOnState = true;

    Clock clock;
    clock.addListener (&first);
    clock.addListener (&second);
    configure (clock, 120.0);

    clock.start (0.0);
    clock.tick();
    clock.handleAsyncUpdate();
    EXPECT_EQ (log, (std::vector<std::string> { "second running", "first running", "second state", "first state" }));

    // Nothing new happened: nothing is told.
    log.clear();
    clock.handleAsyncUpdate();
    EXPECT_TRUE (log.empty());

    // The listener that removed itself is gone.
    clock.stop();
    clock.handleAsyncUpdate();
    EXPECT_EQ (log, (std::vector<std::string> { "first running" }));
}
