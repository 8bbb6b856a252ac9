#pragma once

#include <juce_events/juce_events.h>

#include <atomic>

/** A step clock that follows the host's tempo and song position: each beat is
    divided into steps, and each step opens an "on" gate for a fraction of its
    length, then stays "off" until the next step.

    The effect processor feeds it from the audio thread (sample rate in
    prepareToPlay; tempo, position, start and stop at the start of every block;
    one tick per sample). Nothing here locks. Listeners hear of start/stop and
    of on/off switches later, on the message thread. */
class Clock : public juce::AsyncUpdater
{
public:
    /** Told on the message thread. */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void clockRunningChanged (Clock* clock) = 0;
        virtual void clockStateChanged (Clock* clock) = 0;
    };

    Clock();
    ~Clock() override;

    void handleAsyncUpdate() override;

    /** Advances one sample; true when the gate switched in this sample. */
    virtual bool tick();
    virtual bool isOn() const;
    virtual bool isOff() const;
    /** True when the position lies nearer the step boundary before it than
        the one after it; a position on a boundary ends the step before. */
    virtual bool isInFirstHalfOfStep() const;

    // An equal value changes nothing; a new one reschedules at the next tick.
    void setSampleRate (double newSampleRate);
    void setTempo (double beatsPerMinute);
    void setPosition (double positionInBeats);

    /** Only when stopped: restarts from an unset gate at the given position. */
    void start (double positionInBeats);
    /** Only when running: stops and goes back to position 0. */
    void stop();

    bool isRunning() const { return running; }
    double getPosition() const { return position; }

    // Message thread only.
    void addListener (Listener* listener);
    void removeListener (Listener* listener);

private:
    static constexpr int unset = -1;
    static constexpr int on = 0;
    static constexpr int off = 1;

    void recomputeSchedule();

    double position = 0.0;
    double sampleRate = 44100.0;
    double tempo = 0.0;
    double stepsPerBeat = 4.0;
    double gate = 0.5;
    double increment = 0.0;
    int samplesToEdge = 0;
    int state = on;
    int nextState = on;
    bool running = false;
    bool dirty = true;
    std::atomic<int> runningChanged { 0 };
    std::atomic<int> stateChanged { 0 };
    juce::Array<Listener*> listeners;

    JUCE_DECLARE_NON_COPYABLE (Clock)
};
