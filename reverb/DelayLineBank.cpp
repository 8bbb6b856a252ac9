#include "DelayLineBank.h"

#include "SimdKernels.h"

#include <immintrin.h>

namespace
{
constexpr int maxLanes = ModulatedDelayLine::BlockPositions::maxLanes;
constexpr int blockSize = ModulatedDelayLine::blockSize;
constexpr double randomScale = 4.656612874161595e-10;
constexpr int historyOffset = 32; // as ModulatedDelayLine stores its history

// The lines' recurrence state, one array entry per lane.
struct alignas (32) Lanes
{
    double delay[maxLanes], delayTarget[maxLanes], lengthGlide[maxLanes];
    double depth[maxLanes], depthTarget[maxLanes];
    double countdown[maxLanes], stage1[maxLanes], stage2[maxLanes], randomTarget[maxLanes], modulationGlide[maxLanes];
    double base[maxLanes], wrapAt[maxLanes], length[maxLanes]; // write + N, 2N and N
    alignas (16) int32_t lastIndex[maxLanes]; // N - 1: history positions above it are mirrored
    uint32_t seedA[maxLanes], seedB[maxLanes];
    // Per group of four: every length (depth) sits at its glide's fixed
    // point, where a glide step returns the value unchanged. That holds until
    // the target changes, which never happens within a block.
    bool delaySettled[maxLanes / 4], depthSettled[maxLanes / 4];
};

int paddedCount (int count)
{
    return (count + 3) & ~3;
}

double glideStep (double value, double target, double factor)
{
    return value - ((value - target) * factor + 1e-20);
}

void gather (ModulatedDelayLine* const* lines, int count, Lanes& lanes)
{
    for (int g = 0; g < paddedCount (count) / 4; ++g)
        lanes.delaySettled[g] = lanes.depthSettled[g] = true;

    for (int k = 0; k < paddedCount (count); ++k)
    {
        // padding lanes repeat the last line; their results are dropped
        const ModulatedDelayLine::State& s = lines[k < count ? k : count - 1]->state;
        lanes.delay[k] = s.delay;
        lanes.delayTarget[k] = s.delayTarget;
        lanes.lengthGlide[k] = s.lengthGlide;
        lanes.depth[k] = s.depth;
        lanes.depthTarget[k] = s.depthTarget;
        lanes.countdown[k] = s.countdown;
        lanes.stage1[k] = s.stage1;
        lanes.stage2[k] = s.stage2;
        lanes.randomTarget[k] = s.randomTarget;
        lanes.modulationGlide[k] = s.modulationGlide;
        lanes.base[k] = (double) (s.write + s.length);
        lanes.wrapAt[k] = 2.0 * s.length;
        lanes.length[k] = (double) s.length;
        lanes.lastIndex[k] = s.length - 1;
        lanes.seedA[k] = s.seedA;
        lanes.seedB[k] = s.seedB;
        if (glideStep (s.delay, s.delayTarget, s.lengthGlide) != s.delay)
            lanes.delaySettled[k / 4] = false;
        if (glideStep (s.depth, s.depthTarget, s.lengthGlide) != s.depth)
            lanes.depthSettled[k / 4] = false;
    }
}

void scatter (const Lanes& lanes, ModulatedDelayLine* const* lines, int count)
{
    for (int k = 0; k < count; ++k)
    {
        ModulatedDelayLine::State& s = lines[k]->state;
        s.delay = lanes.delay[k];
        s.depth = lanes.depth[k];
        s.countdown = lanes.countdown[k];
        s.stage1 = lanes.stage1[k];
        s.stage2 = lanes.stage2[k];
        s.randomTarget = lanes.randomTarget[k];
        s.seedA = lanes.seedA[k];
        s.seedB = lanes.seedB[k];
    }
}

// One lane's random draw, exactly as the reference makes it.
void draw (Lanes& lanes, int k)
{
    const uint32_t t = lanes.seedB[k];
    lanes.seedA[k] ^= t;
    lanes.seedB[k] = lanes.seedA[k] + t;
    lanes.countdown[k] = 2.0 * lanes.delay[k];
    lanes.randomTarget[k] = ((double) (int32_t) t * randomScale + 1.0) * 0.5;
}

__attribute__ ((target ("avx2"))) void advanceAvx2 (Lanes& lanes, int count, bool modulated,
                                                   ModulatedDelayLine::BlockPositions& positions, int firstLane)
{
    const int groups = paddedCount (count) / 4;
    const __m256d guard = _mm256_set1_pd (1e-20);
    const __m256d one = _mm256_set1_pd (1.0);
    const __m256d zero = _mm256_setzero_pd();

    for (int n = 0; n < blockSize; ++n)
    {
        for (int g = 0; g < groups; ++g)
        {
            const int o = 4 * g;
            // glide of the length (and the depth)
            __m256d delay = _mm256_load_pd (lanes.delay + o);
            const __m256d lengthGlide = _mm256_load_pd (lanes.lengthGlide + o);
            if (! lanes.delaySettled[g])
            {
                delay = _mm256_sub_pd (delay, _mm256_add_pd (_mm256_mul_pd (_mm256_sub_pd (delay, _mm256_load_pd (lanes.delayTarget + o)), lengthGlide), guard));
                _mm256_store_pd (lanes.delay + o, delay);
            }

            __m256d p = _mm256_sub_pd (_mm256_load_pd (lanes.base + o), delay);

            if (modulated)
            {
                __m256d depth = _mm256_load_pd (lanes.depth + o);
                if (! lanes.depthSettled[g])
                {
                    depth = _mm256_sub_pd (depth, _mm256_add_pd (_mm256_mul_pd (_mm256_sub_pd (depth, _mm256_load_pd (lanes.depthTarget + o)), lengthGlide), guard));
                    _mm256_store_pd (lanes.depth + o, depth);
                }

                // countdown to the next random target
                const __m256d old = _mm256_load_pd (lanes.countdown + o);
                _mm256_store_pd (lanes.countdown + o, _mm256_sub_pd (old, one));
                if (const int drawing = _mm256_movemask_pd (_mm256_cmp_pd (old, zero, _CMP_LT_OQ)))
                    for (int k = 0; k < 4; ++k)
                        if (drawing & (1 << k))
                            draw (lanes, o + k);

                // two smoothing stages
                const __m256d modulationGlide = _mm256_load_pd (lanes.modulationGlide + o);
                __m256d stage1 = _mm256_load_pd (lanes.stage1 + o);
                stage1 = _mm256_sub_pd (stage1, _mm256_add_pd (_mm256_mul_pd (_mm256_sub_pd (stage1, _mm256_load_pd (lanes.randomTarget + o)), modulationGlide), guard));
                _mm256_store_pd (lanes.stage1 + o, stage1);
                __m256d stage2 = _mm256_load_pd (lanes.stage2 + o);
                stage2 = _mm256_sub_pd (stage2, _mm256_add_pd (_mm256_mul_pd (_mm256_sub_pd (stage2, stage1), modulationGlide), guard));
                _mm256_store_pd (lanes.stage2 + o, stage2);

                const __m256d m = _mm256_add_pd (_mm256_mul_pd (_mm256_mul_pd (stage2, depth), delay), guard);
                p = _mm256_sub_pd (p, m);
            }

            // truncated position and fraction; the storage index folds the
            // upper half of the history onto the lower
            const __m128i index = _mm256_cvttpd_epi32 (p);
            _mm256_store_pd (&positions.fraction[n][firstLane + o], _mm256_sub_pd (p, _mm256_cvtepi32_pd (index)));
            const __m128i lastIndex = _mm_load_si128 ((const __m128i*) (lanes.lastIndex + o));
            const __m128i upper = _mm_cmpgt_epi32 (index, lastIndex);
            const __m128i folded = _mm_sub_epi32 (index, _mm_and_si128 (upper, _mm_add_epi32 (lastIndex, _mm_set1_epi32 (1))));
            _mm_store_si128 ((__m128i*) &positions.index[n][firstLane + o], _mm_add_epi32 (folded, _mm_set1_epi32 (historyOffset)));

            // the write index moves on and wraps
            __m256d base = _mm256_add_pd (_mm256_load_pd (lanes.base + o), one);
            const __m256d wrapped = _mm256_sub_pd (base, _mm256_load_pd (lanes.length + o));
            base = _mm256_blendv_pd (base, wrapped, _mm256_cmp_pd (base, _mm256_load_pd (lanes.wrapAt + o), _CMP_EQ_OQ));
            _mm256_store_pd (lanes.base + o, base);
        }
    }
}

void advance (ModulatedDelayLine* const* lines, int count, bool modulated, ModulatedDelayLine::BlockPositions& positions,
              int firstLane)
{
    if (count <= 0)
        return;
    if (! SimdKernels::get().usesAvx2())
    {
        for (int k = 0; k < count; ++k)
            if (modulated)
                lines[k]->advanceAllpassPositions (positions, firstLane + k);
            else
                lines[k]->advanceDelayPositions (positions, firstLane + k);
        return;
    }

    Lanes lanes;
    gather (lines, count, lanes);
    for (int k = 0; k < count; ++k)
        positions.startDelay[firstLane + k] = lines[k]->state.delay;
    advanceAvx2 (lanes, count, modulated, positions, firstLane);
    scatter (lanes, lines, count);
}
} // namespace

void DelayLineBank::advanceAllpass (ModulatedDelayLine* const* lines, int count, BlockPositions& positions, int firstLane)
{
    advance (lines, count, true, positions, firstLane);
}

void DelayLineBank::advanceDelay (ModulatedDelayLine* const* lines, int count, BlockPositions& positions, int firstLane)
{
    advance (lines, count, false, positions, firstLane);
}
