#pragma once

#include <cmath>

// Constants the engine derives from its sample rate. Everything that glides
// per sample scales its step with c, so glide times stay those of 44100 Hz.
struct SampleRateInfo
{
    double rate = 44100.0;
    double rateRatio = 1.0;    // rate / 44100
    double c = 1.0;            // per-sample step scale, 1 at 44100 Hz
    double inverseRatio = 1.0; // 44100 / rate
    double glideFactor = 0.002;

    void setSampleRate (double newRate)
    {
        rate = newRate;
        rateRatio = newRate * 2.2675736961451248e-05;
        c = (1.0 - std::pow (0.5, (1.0 / newRate) * 44100.0)) * 2.0;
        inverseRatio = (1.0 / newRate) * 44100.0;
        glideFactor = c * 0.002;
    }
};
