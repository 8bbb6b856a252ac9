#include "Clock.h"

#include "ListenerWalk.h"

#include <climits>
#include <cmath>

namespace
{
// Sample counts come from ceil() of products that grow without bound as the
// tempo approaches 0; converting those to int directly is undefined.
int toSampleCount (double samples)
{
    if (! (samples < (double) INT_MAX)) // also catches NaN
        return INT_MAX;
    if (samples < (double) INT_MIN)
        return INT_MIN;
    return (int) samples;
}

// Within this fraction of a step from a boundary, the gate treats the
// position as being on it (host positions jitter by a few samples).
constexpr double boundaryTolerance = 0.005;
} // namespace

Clock::Clock() = default;

Clock::~Clock()
{
    cancelPendingUpdate();
}

void Clock::setSampleRate (double newSampleRate)
{
    if (newSampleRate != sampleRate)
    {
        sampleRate = newSampleRate;
        dirty = true;
    }
}

void Clock::setTempo (double beatsPerMinute)
{
    if (beatsPerMinute != tempo)
    {
        tempo = beatsPerMinute;
        dirty = true;
    }
}

void Clock::setPosition (double positionInBeats)
{
    if (positionInBeats != position)
    {
        position = positionInBeats;
        dirty = true;
    }
}

void Clock::start (double positionInBeats)
{
    if (running)
        return;

    dirty = true;
    position = 0.0;
    state = unset;
    running = true;
    runningChanged.exchange (1);
    triggerAsyncUpdate();
    setPosition (positionInBeats);
}

void Clock::stop()
{
    if (! running)
        return;

    dirty = true;
    position = 0.0;
    state = unset;
    running = false;
    runningChanged.exchange (1);
    triggerAsyncUpdate();
}

bool Clock::isOn() const
{
    return state == on;
}

bool Clock::isOff() const
{
    return state == off;
}

bool Clock::isInFirstHalfOfStep() const
{
    const double next = std::ceil (position * stepsPerBeat) / stepsPerBeat;
    const double prev = next - 1.0 / stepsPerBeat;
    return position - prev < next - position;
}

void Clock::recomputeSchedule()
{
    const double samplesPerBeat = sampleRate * 60.0 / tempo;

    // A tempo of 0 (a stopped or silent host) makes every step infinitely
    // long: nothing may switch, and the position must not move.
    if (! (samplesPerBeat > 0.0 && std::isfinite (samplesPerBeat)))
    {
        increment = 0.0;
        samplesToEdge = INT_MAX;
        nextState = state;
        return;
    }

    increment = 1.0 / samplesPerBeat;
    const double stepLength = 1.0 / stepsPerBeat;
    const double next = std::ceil (position / stepLength) * stepLength;
    const double prev = next - stepLength;
    const double tolerance = stepLength * boundaryTolerance;
    const double gateLength = stepLength * gate;

    if (position < 0.0)
    {
        state = unset;
        samplesToEdge = -1;
        nextState = on;
    }
    else if (position > prev + gateLength)
    {
        // Off part of the step.
        if (state == unset)
        {
            nextState = on;
            samplesToEdge = 0;
        }
        else if (state == on)
        {
            nextState = off;
            // Just before a boundary the gate stays open through the next step's on part.
            samplesToEdge = position > next - tolerance
                                ? toSampleCount (std::ceil ((next + gateLength - position) * samplesPerBeat))
                                : 0;
        }
        else
        {
            nextState = on;
            samplesToEdge = toSampleCount (std::ceil ((next - position) * samplesPerBeat));
        }
    }
    else
    {
        // On part of the step.
        if (state == unset)
        {
            nextState = on;
            samplesToEdge = 0;
        }
        else if (state == on)
        {
            nextState = off;
            samplesToEdge = toSampleCount (std::ceil ((prev + gateLength - position) * samplesPerBeat));
        }
        else
        {
            nextState = on;
            // Just after a boundary: open at once.
            samplesToEdge = position > prev + tolerance
                                ? toSampleCount (std::ceil ((next - position) * samplesPerBeat))
                                : 0;
        }
    }
}

bool Clock::tick()
{
    if (! running)
        return false;

    if (dirty)
    {
        recomputeSchedule();
        dirty = false;
    }

    bool switched = false;
    if (samplesToEdge == 0 && (state == unset || state != nextState))
    {
        state = nextState;
        stateChanged.exchange (1);
        triggerAsyncUpdate();
        switched = true;
    }

    --samplesToEdge;
    position += increment;
    if (samplesToEdge < 0)
        dirty = true;

    return switched;
}

void Clock::addListener (Listener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void Clock::removeListener (Listener* listener)
{
    listeners.removeFirstMatchingValue (listener);
}

void Clock::handleAsyncUpdate()
{
    // Walk from the end so that a listener may remove itself while called.
    const auto callAll = [this] (void (Listener::*callback) (Clock*))
    {
        callLastToFirst (listeners, [this, callback] (Listener& l) { (l.*callback) (this); });
    };

    if (runningChanged.exchange (0) == 1)
        callAll (&Listener::clockRunningChanged);
    if (stateChanged.exchange (0) == 1)
        callAll (&Listener::clockStateChanged);
}
