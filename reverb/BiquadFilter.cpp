/*
 * A second-order filter section whose five coefficients come from a gain in decibels, a centre
 * frequency, a bandwidth in octaves and a design rate, with targets that glide in fixed steps on
 * each glideStep call. Each sample is run through the section twice with the same input and the
 * second output is kept, so the history advances two steps per sample. The stereo type adds a
 * right-hand history that shares the coefficients. Its vector path holds left and right in the two
 * lanes of one register and picks a fused multiply-add variant when the kernel table reports AVX2.
 */
#include "BiquadFilter.h"

#include "SimdKernels.h"

#include <cmath>
#include <immintrin.h>

void BiquadFilter::reset()
{
    state = Section();
}

void BiquadFilter::set (double gainDb, double frequencyHz, double designRateHz, double bandwidthOctaves)
{
    // The rate is stored first because computeCoefficients divides by it; set then stops every
    // glide and clears the history.
    designRate = designRateHz;
    computeCoefficients (gainDb, frequencyHz, bandwidthOctaves);
    gain = gainTarget = gainDb;
    frequency = frequencyTarget = frequencyHz;
    bandwidth = bandwidthTarget = bandwidthOctaves;
    gainGliding = frequencyGliding = bandwidthGliding = false;
    reset();
}

void BiquadFilter::setGainTarget (double gainDb)
{
    gainTarget = gainDb;
    gainGliding = true;
    // The direction is fixed against the present value, and a target equal to it gets a negative
    // step, which stepTowards ends at once by snapping to the target.
    gainStep = gainDb > gain ? 0.01 : -0.01;
}

void BiquadFilter::setFrequencyTarget (double frequencyHz)
{
    frequencyTarget = frequencyHz;
    frequencyGliding = true;
    frequencyStep = frequencyHz > frequency ? 1.0 : -1.0;
}

void BiquadFilter::setBandwidthTarget (double bandwidthOctaves)
{
    bandwidthTarget = bandwidthOctaves;
    bandwidthGliding = true;
    bandwidthStep = bandwidthOctaves > bandwidth ? 0.001 : -0.001;
}

void BiquadFilter::computeCoefficients (double gainDb, double frequencyHz, double bandwidthOctaves)
{
    const double pi = 3.141592653589793;
    // A is 10 to the power gainDb/40, so +6 dB gives about 1.41; w0 is the frequency as an angle
    // per sample at the design rate, so 1000 Hz at 48000 Hz gives about 0.131.
    const double A = std::pow (10.0, gainDb * 0.025);
    const double w0 = 2.0 * pi * frequencyHz / designRate;
    const double sinW0 = std::sin (w0);
    const double alpha = sinW0 * std::sinh (0.34657359027997264 * bandwidthOctaves * w0 / sinW0);
    const double cosW0 = std::cos (w0);
    // Every coefficient is divided by a0, so the recursion in tick needs no a0 term; b1 and a1
    // come out equal, and each also gets 1e-20 added.
    const double a0 = 1.0 + alpha / A;
    b0 = (1.0 + alpha * A) / a0 + 1e-20;
    b1 = (-2.0 * cosW0) / a0 + 1e-20;
    b2 = (1.0 - alpha * A) / a0 + 1e-20;
    a1 = (-2.0 * cosW0) / a0 + 1e-20;
    a2 = (1.0 - alpha / A) / a0 + 1e-20;
}

namespace
{
// One value's step towards its target; true while it still glides.
bool stepTowards (double& present, double step, double target)
{
    present = present + step;
    // Any step that is not positive counts as downward. Gain gliding from 0 to 0.025 in steps of
    // 0.01 reaches 0.01, then 0.02; 0.03 overshoots, so it is snapped to 0.025 and the glide ends.
    if ((step > 0.0 && present > target) || (! (step > 0.0) && present < target))
    {
        present = target;
        return false;
    }
    return true;
}
} // namespace

void BiquadFilter::glideStep()
{
    if (gainGliding)
        gainGliding = stepTowards (gain, gainStep, gainTarget);
    if (frequencyGliding)
        frequencyGliding = stepTowards (frequency, frequencyStep, frequencyTarget);
    if (bandwidthGliding)
        bandwidthGliding = stepTowards (bandwidth, bandwidthStep, bandwidthTarget);
    // Coefficients are recomputed on every call, even when nothing is gliding.
    computeCoefficients (gain, frequency, bandwidth);
}

inline double BiquadFilter::tick (Section& s, double x) const
{
    const double y = b0 * x + b1 * s.x1 + b2 * s.x2 - a1 * s.y1 - a2 * s.y2 + 1e-20;
    s.x2 = s.x1;
    s.x1 = x;
    s.y2 = s.y1;
    s.y1 = y;
    return y;
}

void BiquadFilter::process (double* block)
{
    for (int n = 0; n < blockSize; ++n)
    {
        glide();
        const double x = block[n];
        // The first output is discarded: the same input is fed twice and only the second result,
        // computed on the advanced history, is stored.
        tick (state, x);
        block[n] = tick (state, x);
    }
}

void StereoBiquadFilter::reset()
{
    BiquadFilter::reset();
    rightState = Section();
}

void StereoBiquadFilter::process (double* left, double* right)
{
    for (int n = 0; n < blockSize; ++n)
    {
        glide();
        const double xl = left[n];
        tick (state, xl);
        left[n] = tick (state, xl);
        const double xr = right[n];
        tick (rightState, xr);
        right[n] = tick (rightState, xr);
    }
}

void StereoBiquadFilter::processVector (double* left, double* right)
{
    // The fused path is chosen whenever the kernel table reports AVX2; otherwise the SSE2 code
    // below runs.
    if (SimdKernels::get().usesAvx2())
    {
        processFused (left, right);
        return;
    }

    // Lane 0 left, lane 1 right: the same operations in the same order, so
    // the result equals process() bit for bit.
    __m128d x1 = _mm_set_pd (rightState.x1, state.x1);
    __m128d x2 = _mm_set_pd (rightState.x2, state.x2);
    __m128d y1 = _mm_set_pd (rightState.y1, state.y1);
    __m128d y2 = _mm_set_pd (rightState.y2, state.y2);
    const __m128d guard = _mm_set1_pd (1e-20);

    for (int n = 0; n < blockSize; ++n)
    {
        glide();
        // Coefficients are reloaded after glide() on every sample, so any change it makes applies
        // from this sample on.
        const __m128d vb0 = _mm_set1_pd (b0), vb1 = _mm_set1_pd (b1), vb2 = _mm_set1_pd (b2);
        const __m128d va1 = _mm_set1_pd (a1), va2 = _mm_set1_pd (a2);
        const __m128d x = _mm_set_pd (right[n], left[n]);
        // Two passes per sample mirror the two tick calls of process(); after them y1 holds the
        // output that is kept.
        for (int pass = 0; pass < 2; ++pass)
        {
            __m128d y = _mm_add_pd (_mm_mul_pd (vb0, x), _mm_mul_pd (vb1, x1));
            y = _mm_add_pd (y, _mm_mul_pd (vb2, x2));
            y = _mm_sub_pd (y, _mm_mul_pd (va1, y1));
            y = _mm_sub_pd (y, _mm_mul_pd (va2, y2));
            y = _mm_add_pd (y, guard);
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
        }
        _mm_storel_pd (left + n, y1);
        _mm_storeh_pd (right + n, y1);
    }

    // The low lane goes back to the left history and the high lane to the right.
    _mm_storel_pd (&state.x1, x1);
    _mm_storeh_pd (&rightState.x1, x1);
    _mm_storel_pd (&state.x2, x2);
    _mm_storeh_pd (&rightState.x2, x2);
    _mm_storel_pd (&state.y1, y1);
    _mm_storeh_pd (&rightState.y1, y1);
    _mm_storel_pd (&state.y2, y2);
    _mm_storeh_pd (&rightState.y2, y2);
}

// The target attribute lets this one function use AVX2 and FMA instructions; processVector calls
// it only after its AVX2 check.
__attribute__ ((target ("avx2,fma"))) void StereoBiquadFilter::processFused (double* left, double* right)
{
    // Regrouped so that only one fused multiply-add lies on the recursive
    // path: y = (b0 x + b1 x1 + b2 x2 - a2 y2 + 1e-20) - a1 y1. Equal to the
    // plain form to rounding.
    __m128d x1 = _mm_set_pd (rightState.x1, state.x1);
    __m128d x2 = _mm_set_pd (rightState.x2, state.x2);
    __m128d y1 = _mm_set_pd (rightState.y1, state.y1);
    __m128d y2 = _mm_set_pd (rightState.y2, state.y2);
    const __m128d guard = _mm_set1_pd (1e-20);

    for (int n = 0; n < blockSize; ++n)
    {
        glide();
        const __m128d vb0 = _mm_set1_pd (b0), vb1 = _mm_set1_pd (b1), vb2 = _mm_set1_pd (b2);
        const __m128d va1 = _mm_set1_pd (a1), va2 = _mm_set1_pd (a2);
        const __m128d x = _mm_set_pd (right[n], left[n]);
        // b0 times x plus the guard is computed once and shared by both passes, because both
        // passes see the same input.
        const __m128d held = _mm_add_pd (_mm_mul_pd (vb0, x), guard);

        // first pass: its y2 is the last output's y1
        __m128d t = _mm_fmadd_pd (vb1, x1, _mm_fmadd_pd (vb2, x2, held));
        const __m128d first = _mm_fnmadd_pd (va1, y1, _mm_fnmadd_pd (va2, y2, t));
        // second pass: the same input again
        t = _mm_fmadd_pd (vb1, x, _mm_fmadd_pd (vb2, x1, held));
        const __m128d second = _mm_fnmadd_pd (va1, first, _mm_fnmadd_pd (va2, y1, t));

        // After two passes with one input, both past inputs equal that input, and the older output
        // is the first pass's result.
        x2 = x;
        x1 = x;
        y2 = first;
        y1 = second;
        _mm_storel_pd (left + n, second);
        _mm_storeh_pd (right + n, second);
    }

    _mm_storel_pd (&state.x1, x1);
    _mm_storeh_pd (&rightState.x1, x1);
    _mm_storel_pd (&state.x2, x2);
    _mm_storeh_pd (&rightState.x2, x2);
    _mm_storel_pd (&state.y1, y1);
    _mm_storeh_pd (&rightState.y1, y1);
    _mm_storel_pd (&state.y2, y2);
    _mm_storeh_pd (&rightState.y2, y2);
}
