/*
 * Runs the delay lines' length glide, depth glide and random modulation for a whole block in SIMD
 * lanes, and writes each sample's read index and fraction into BlockPositions. gather copies every
 * line's State into the structure-of-arrays Lanes, padded to a multiple of eight. The AVX2 or
 * AVX-512 kernels step those arrays, and scatter copies the changed fields back. While valid is
 * set, the Lanes rather than the lines hold the present state; setLines and advance flush on their
 * own when the line set or the register width changes.
 */
#include "DelayLineBank.h"

#include "SimdKernels.h"

#include <immintrin.h>

namespace
{
constexpr int maxLanes = ModulatedDelayLine::BlockPositions::maxLanes;
constexpr int blockSize = ModulatedDelayLine::blockSize;
// draw multiplies the signed 32-bit seed by this, just as stepModulation does, so both paths
// produce the same random target.
constexpr double randomScale = 4.656612874161595e-10;
constexpr int historyOffset = 32; // as ModulatedDelayLine stores its history

// The lines' recurrence state, one array entry per lane.
struct alignas (64) Lanes
{
    // Each field is an array with one entry per lane, so lanes o to o + width - 1 of a field come
    // in with a single vector load.
    double delay[maxLanes], delayTarget[maxLanes], lengthGlide[maxLanes];
    double depth[maxLanes], depthTarget[maxLanes];
    double countdown[maxLanes], stage1[maxLanes], stage2[maxLanes], randomTarget[maxLanes], modulationGlide[maxLanes];
    // base stands for write + N, so the read position is simply base - delay - modulation. It
    // stays in [N, 2N) and drops back by N (length) when it reaches wrapAt.
    double base[maxLanes], wrapAt[maxLanes], length[maxLanes]; // write + N, 2N and N
    // Kept as int32 so the truncated positions can be compared against it with the 32-bit integer
    // compares.
    alignas (32) int32_t lastIndex[maxLanes]; // N - 1: history positions above it are mirrored
    uint32_t seedA[maxLanes], seedB[maxLanes];
    // Per group of `width` lanes: every length (depth) sits at its glide's
    // fixed point, where a glide step returns the value unchanged. That holds
    // until the target changes, which never happens within a block.
    bool delaySettled[maxLanes / 4], depthSettled[maxLanes / 4];
    // 4 for AVX2, 8 for AVX-512. The settled flags and every group loop are indexed by it, so a
    // change of width needs a fresh gather, which advance performs.
    int width = 4;
};

// Rounds up to a multiple of eight, so both widths see whole groups: 5 gives 8, 8 stays 8, and 9
// gives 16.
int paddedCount (int count)
{
    return (count + 7) & ~7;
}

// One glide step in the reference's operation order: multiply, add the 1e-20 guard, then subtract.
// The vector lanes perform the same separate operations, so their bits match.
double glideStep (double value, double target, double factor)
{
    return value - ((value - target) * factor + 1e-20);
}

// All groups start settled. Any lane whose next glide step would change its length or depth clears
// its group's flag. Both tests use lengthGlide, because the reference glides the depth with the
// length's factor.
void gather (ModulatedDelayLine* const* lines, int count, Lanes& lanes)
{
    for (int g = 0; g < paddedCount (count) / lanes.width; ++g)
        lanes.delaySettled[g] = lanes.depthSettled[g] = true;

    // Padding lanes copy the last real line, so they settle and draw exactly as that line does and
    // never stop a group from being skipped on their own.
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
        // Example: write 100 and length 44100 give base 44200 and wrapAt 88200.
        lanes.base[k] = (double) (s.write + s.length);
        lanes.wrapAt[k] = 2.0 * s.length;
        lanes.length[k] = (double) s.length;
        lanes.lastIndex[k] = s.length - 1;
        lanes.seedA[k] = s.seedA;
        lanes.seedB[k] = s.seedB;
        if (glideStep (s.delay, s.delayTarget, s.lengthGlide) != s.delay)
            lanes.delaySettled[k / lanes.width] = false;
        if (glideStep (s.depth, s.depthTarget, s.lengthGlide) != s.depth)
            lanes.depthSettled[k / lanes.width] = false;
    }
}

// Copies back only the fields the kernels advance, and only for the real lines. base is not
// written back, because each line moves its own write index when it writes its block.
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

// Glides found moving at the last gather may have reached their fixed point.
void refreshSettled (Lanes& lanes, int count)
{
    // A fixed point stays fixed as long as target and factor stay the same. Those only change
    // through the lines after a flush, so fully settled groups are not rechecked; all others are
    // retested lane by lane from the lanes' present values.
    for (int g = 0; g < paddedCount (count) / lanes.width; ++g)
    {
        if (lanes.delaySettled[g] && lanes.depthSettled[g])
            continue;
        bool delaySettled = true, depthSettled = true;
        for (int k = g * lanes.width; k < (g + 1) * lanes.width; ++k)
        {
            delaySettled = delaySettled && glideStep (lanes.delay[k], lanes.delayTarget[k], lanes.lengthGlide[k]) == lanes.delay[k];
            depthSettled = depthSettled && glideStep (lanes.depth[k], lanes.depthTarget[k], lanes.lengthGlide[k]) == lanes.depth[k];
        }
        lanes.delaySettled[g] = delaySettled;
        lanes.depthSettled[g] = depthSettled;
    }
}

// One lane's random draw, exactly as the reference makes it.
void draw (Lanes& lanes, int k)
{
    // These are the steps of stepModulation's draw. The old seedB becomes the random value, and
    // the countdown restarts at twice the lane's delay as it sits in memory, so callers must store
    // this sample's delay first.
    const uint32_t t = lanes.seedB[k];
    lanes.seedA[k] ^= t;
    lanes.seedB[k] = lanes.seedA[k] + t;
    lanes.countdown[k] = 2.0 * lanes.delay[k];
    lanes.randomTarget[k] = ((double) (int32_t) t * randomScale + 1.0) * 0.5;
}

// Keeps the state in memory and goes sample by sample over every group of four lanes. When not
// modulated, only the length glide runs, as in advanceDelayPositions.
__attribute__ ((target ("avx2"))) void advanceAvx2 (Lanes& lanes, int count, bool modulated,
                                                   ModulatedDelayLine::BlockPositions& positions, int firstLane)
{
    // paddedCount is a multiple of eight, so groups is even, and padding lanes are stepped like
    // real ones.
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
            // A settled group skips the step, which would give back the same value, and reads the
            // stored delay.
            if (! lanes.delaySettled[g])
            {
                delay = _mm256_sub_pd (delay, _mm256_add_pd (_mm256_mul_pd (_mm256_sub_pd (delay, _mm256_load_pd (lanes.delayTarget + o)), lengthGlide), guard));
                _mm256_store_pd (lanes.delay + o, delay);
            }

            // The position before modulation, in the reference's order: base minus delay, then
            // minus the modulation.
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
                // randomTarget is loaded after any draw, so a new target acts on this very sample,
                // as in stepModulation.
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
            // Example: with N = 44100, p = 44150.75 gives index 44150 and fraction 0.75. The index
            // is above lastIndex 44099, so it folds to 50, and historyOffset makes it 82.
            _mm256_store_pd (&positions.fraction[n][firstLane + o], _mm256_sub_pd (p, _mm256_cvtepi32_pd (index)));
            const __m128i lastIndex = _mm_load_si128 ((const __m128i*) (lanes.lastIndex + o));
            const __m128i upper = _mm_cmpgt_epi32 (index, lastIndex);
            const __m128i folded = _mm_sub_epi32 (index, _mm_and_si128 (upper, _mm_add_epi32 (lastIndex, _mm_set1_epi32 (1))));
            _mm_store_si128 ((__m128i*) &positions.index[n][firstLane + o], _mm_add_epi32 (folded, _mm_set1_epi32 (historyOffset)));

            // the write index moves on and wraps
            __m256d base = _mm256_add_pd (_mm256_load_pd (lanes.base + o), one);
            const __m256d wrapped = _mm256_sub_pd (base, _mm256_load_pd (lanes.length + o));
            // base starts as an integer and moves by one, so it hits wrapAt exactly. For example,
            // 88199 + 1 = 88200 becomes 44100, matching the reference's write index wrapping to
            // zero.
            base = _mm256_blendv_pd (base, wrapped, _mm256_cmp_pd (base, _mm256_load_pd (lanes.wrapAt + o), _CMP_EQ_OQ));
            _mm256_store_pd (lanes.base + o, base);
        }
    }
}

// Eight lanes of state held in registers for a whole block.
struct Group512
{
    __m512d delay, delayTarget, lengthGlide, depth, depthTarget, countdown, stage1, stage2, randomTarget, modulationGlide;
    __m512d base, wrapAt, length;
    __m256i lastIndex;
    int first;
    bool delaySettled, depthSettled;
    // Whether a lane may draw a random target, or its write index wrap,
    // within this block; when not, those steps are left out.
    bool mayDraw, mayWrap;
};

// Loads one group of eight lanes into registers and works out which steps the whole block may
// skip. Across 32 steps the lowest old countdown is countdown - 31. So 30.5 reaches -0.5 on the
// last step and draws, while 31 only reaches 0 and never draws.
__attribute__ ((target ("avx512f,avx2"), always_inline)) inline Group512 loadGroup (const Lanes& lanes, int g)
{
    const int o = 8 * g;
    Group512 s;
    s.delay = _mm512_load_pd (lanes.delay + o);
    s.delayTarget = _mm512_load_pd (lanes.delayTarget + o);
    s.lengthGlide = _mm512_load_pd (lanes.lengthGlide + o);
    s.depth = _mm512_load_pd (lanes.depth + o);
    s.depthTarget = _mm512_load_pd (lanes.depthTarget + o);
    s.countdown = _mm512_load_pd (lanes.countdown + o);
    s.stage1 = _mm512_load_pd (lanes.stage1 + o);
    s.stage2 = _mm512_load_pd (lanes.stage2 + o);
    s.randomTarget = _mm512_load_pd (lanes.randomTarget + o);
    s.modulationGlide = _mm512_load_pd (lanes.modulationGlide + o);
    s.base = _mm512_load_pd (lanes.base + o);
    s.wrapAt = _mm512_load_pd (lanes.wrapAt + o);
    s.length = _mm512_load_pd (lanes.length + o);
    s.lastIndex = _mm256_load_si256 ((const __m256i*) (lanes.lastIndex + o));
    s.first = o;
    s.delaySettled = lanes.delaySettled[g];
    s.depthSettled = lanes.depthSettled[g];
    // A draw comes at the first step whose countdown is below zero; the
    // countdown falls by exactly one per step.
    s.mayDraw = _mm512_cmp_pd_mask (s.countdown, _mm512_set1_pd (blockSize - 1), _CMP_LT_OQ) != 0;
    // The last step compares base + 32 with wrapAt. With N = 44100, a base of 88168 reaches 88200
    // within the block and may wrap; 88167 tops out at 88199, so the wrap test is left out.
    s.mayWrap = _mm512_cmp_pd_mask (_mm512_add_pd (s.base, _mm512_set1_pd (blockSize)), s.wrapAt, _CMP_GE_OQ) != 0;
    return s;
}

// Stores only what a block changes. Targets, glide factors, lengths and lastIndex stay constant
// while the bank holds the state. When not modulated the countdown is never touched, as in the
// reference delay path.
__attribute__ ((target ("avx512f,avx2"), always_inline)) inline void storeGroup (Lanes& lanes, Group512& s, bool modulated)
{
    const int o = s.first;
    // Without a draw the countdown stayed at or above zero, where each step's
    // subtraction of one is exact: the block's steps add up to one subtraction.
    if (modulated && ! s.mayDraw)
        s.countdown = _mm512_sub_pd (s.countdown, _mm512_set1_pd (blockSize));
    _mm512_store_pd (lanes.delay + o, s.delay);
    _mm512_store_pd (lanes.depth + o, s.depth);
    _mm512_store_pd (lanes.countdown + o, s.countdown);
    _mm512_store_pd (lanes.stage1 + o, s.stage1);
    _mm512_store_pd (lanes.stage2 + o, s.stage2);
    _mm512_store_pd (lanes.randomTarget + o, s.randomTarget);
    _mm512_store_pd (lanes.base + o, s.base);
}

// One sample of eight lanes, operation for operation as the reference.
template <bool modulated>
__attribute__ ((target ("avx512f,avx2"), always_inline)) inline void stepGroup (Group512& s, Lanes& lanes, int n,
                                                                                ModulatedDelayLine::BlockPositions& positions,
                                                                                int firstLane)
{
    const __m512d guard = _mm512_set1_pd (1e-20);
    const __m512d one = _mm512_set1_pd (1.0);

    if (! s.delaySettled)
        s.delay = _mm512_sub_pd (s.delay, _mm512_add_pd (_mm512_mul_pd (_mm512_sub_pd (s.delay, s.delayTarget), s.lengthGlide), guard));
    __m512d p = _mm512_sub_pd (s.base, s.delay);

    if constexpr (modulated)
    {
        if (! s.depthSettled)
            s.depth = _mm512_sub_pd (s.depth, _mm512_add_pd (_mm512_mul_pd (_mm512_sub_pd (s.depth, s.depthTarget), s.lengthGlide), guard));

        // countdown to the next random target; the rare draw goes through memory
        const __m512d old = s.countdown;
        // Only groups that may draw decrement each step; storeGroup catches up all the others in
        // one subtraction.
        if (s.mayDraw)
            s.countdown = _mm512_sub_pd (old, one);
        if (const __mmask8 drawing = s.mayDraw ? _mm512_cmp_pd_mask (old, _mm512_setzero_pd(), _CMP_LT_OQ) : 0)
        {
            // draw reads delay from memory and rewrites countdown and randomTarget for its own
            // lanes only. So all three go out first and the two come back afterwards, with the
            // non-drawing lanes reloading their values unchanged.
            _mm512_store_pd (lanes.delay + s.first, s.delay);
            _mm512_store_pd (lanes.countdown + s.first, s.countdown);
            _mm512_store_pd (lanes.randomTarget + s.first, s.randomTarget);
            for (int k = 0; k < 8; ++k)
                if (drawing & (1 << k))
                    draw (lanes, s.first + k);
            s.countdown = _mm512_load_pd (lanes.countdown + s.first);
            s.randomTarget = _mm512_load_pd (lanes.randomTarget + s.first);
        }

        s.stage1 = _mm512_sub_pd (s.stage1, _mm512_add_pd (_mm512_mul_pd (_mm512_sub_pd (s.stage1, s.randomTarget), s.modulationGlide), guard));
        s.stage2 = _mm512_sub_pd (s.stage2, _mm512_add_pd (_mm512_mul_pd (_mm512_sub_pd (s.stage2, s.stage1), s.modulationGlide), guard));
        p = _mm512_sub_pd (p, _mm512_add_pd (_mm512_mul_pd (_mm512_mul_pd (s.stage2, s.depth), s.delay), guard));
    }

    // truncated position and fraction; the storage index folds the upper
    // half of the history onto the lower
    const __m256i index = _mm512_cvttpd_epi32 (p);
    _mm512_store_pd (&positions.fraction[n][firstLane + s.first], _mm512_sub_pd (p, _mm512_cvtepi32_pd (index)));
    const __m256i upper = _mm256_cmpgt_epi32 (index, s.lastIndex);
    const __m256i folded = _mm256_sub_epi32 (index, _mm256_and_si256 (upper, _mm256_add_epi32 (s.lastIndex, _mm256_set1_epi32 (1))));
    _mm256_store_si256 ((__m256i*) &positions.index[n][firstLane + s.first], _mm256_add_epi32 (folded, _mm256_set1_epi32 (historyOffset)));

    // the write index moves on and wraps
    s.base = _mm512_add_pd (s.base, one);
    if (s.mayWrap)
        s.base = _mm512_mask_sub_pd (s.base, _mm512_cmp_pd_mask (s.base, s.wrapAt, _CMP_EQ_OQ), s.base, s.length);
}

// Two groups at a time stay in registers through the block, so their
// recurrences overlap instead of waiting on memory.
template <bool modulated>
__attribute__ ((target ("avx512f,avx2"))) void advanceAvx512 (Lanes& lanes, int count,
                                                             ModulatedDelayLine::BlockPositions& positions, int firstLane)
{
    // Groups are taken four at a time, then two, then one last single group. Each set stays in
    // registers for all 32 samples, with its groups stepped in turn on every sample; lanes never
    // depend on each other, so this order matches the reference. Example: 20 lines pad to 24,
    // giving three groups, one pair and one single.
    const int groups = paddedCount (count) / 8;
    int g = 0;
    for (; g + 3 < groups; g += 4)
    {
        Group512 a = loadGroup (lanes, g);
        Group512 b = loadGroup (lanes, g + 1);
        Group512 c = loadGroup (lanes, g + 2);
        Group512 d = loadGroup (lanes, g + 3);
        for (int n = 0; n < blockSize; ++n)
        {
            stepGroup<modulated> (a, lanes, n, positions, firstLane);
            stepGroup<modulated> (b, lanes, n, positions, firstLane);
            stepGroup<modulated> (c, lanes, n, positions, firstLane);
            stepGroup<modulated> (d, lanes, n, positions, firstLane);
        }
        storeGroup (lanes, a, modulated);
        storeGroup (lanes, b, modulated);
        storeGroup (lanes, c, modulated);
        storeGroup (lanes, d, modulated);
    }
    for (; g + 1 < groups; g += 2)
    {
        Group512 a = loadGroup (lanes, g);
        Group512 b = loadGroup (lanes, g + 1);
        for (int n = 0; n < blockSize; ++n)
        {
            stepGroup<modulated> (a, lanes, n, positions, firstLane);
            stepGroup<modulated> (b, lanes, n, positions, firstLane);
        }
        storeGroup (lanes, a, modulated);
        storeGroup (lanes, b, modulated);
    }
    if (g < groups)
    {
        Group512 a = loadGroup (lanes, g);
        for (int n = 0; n < blockSize; ++n)
            stepGroup<modulated> (a, lanes, n, positions, firstLane);
        storeGroup (lanes, a, modulated);
    }
}

} // namespace

// Gives the type declared in the header the definition of the file-local Lanes.
struct DelayLineBank::Lanes : ::Lanes
{
};

DelayLineBank::DelayLineBank()
    : lanes (std::make_unique<Lanes>())
{
}
DelayLineBank::~DelayLineBank() = default;

void DelayLineBank::setLines (std::vector<ModulatedDelayLine*> newLines, bool allpass)
{
    // Hands the old lines their state back before the list is replaced. The new lines are gathered
    // on the next advance.
    flush();
    lines = std::move (newLines);
    // allpass selects the modulated recurrence: depth glide and random targets on top of the
    // length glide.
    modulated = allpass;
}

void DelayLineBank::advance (BlockPositions& positions, int firstLane)
{
    const int count = (int) lines.size();
    if (count == 0)
        return;

    const SimdKernels& kernels = SimdKernels::get();
    if (! kernels.usesAvx2())
    {
        // Any state the lanes still hold goes back first, so the per-line loops step from the
        // present values. Those loops record their start and end lengths themselves.
        flush();
        for (int k = 0; k < count; ++k)
        {
            ModulatedDelayLine& line = *lines[(size_t) k];
            if (modulated)
                line.advanceAllpassPositions (positions, firstLane + k);
            else
                line.advanceDelayPositions (positions, firstLane + k);
        }
        return;
    }

    const int width = kernels.usesAvx512() ? 8 : 4;
    // The lanes are rebuilt when they hold no state, or when they were gathered for another width,
    // because the settled flags are per group of that width.
    if (! valid || lanes->width != width)
    {
        flush();
        lanes->width = width;
        gather (lines.data(), count, *lanes);
        valid = true;
    }
    else
    {
        refreshSettled (*lanes, count);
    }

    // startDelay is the length before this block's first glide step; readsOnlyHistory compares it
    // and endDelay with the block size.
    for (int k = 0; k < count; ++k)
        positions.startDelay[firstLane + k] = lanes->delay[k];
    if (width == 8)
    {
        if (modulated)
            advanceAvx512<true> (*lanes, count, positions, firstLane);
        else
            advanceAvx512<false> (*lanes, count, positions, firstLane);
    }
    else
    {
        advanceAvx2 (*lanes, count, modulated, positions, firstLane);
    }
    for (int k = 0; k < count; ++k)
        positions.endDelay[firstLane + k] = lanes->delay[k];
}

void DelayLineBank::flush()
{
    if (valid)
        scatter (*lanes, lines.data(), (int) lines.size());
    valid = false;
}

void DelayLineBank::advanceAllpass (ModulatedDelayLine* const* lines, int count, BlockPositions& positions, int firstLane)
{
    // A temporary bank runs one block and is flushed at once, so the lines own their state again
    // on return.
    DelayLineBank bank;
    bank.setLines (std::vector<ModulatedDelayLine*> (lines, lines + count), true);
    bank.advance (positions, firstLane);
    bank.flush();
}

void DelayLineBank::advanceDelay (ModulatedDelayLine* const* lines, int count, BlockPositions& positions, int firstLane)
{
    // Same as advanceAllpass, but only the length glide runs.
    DelayLineBank bank;
    bank.setLines (std::vector<ModulatedDelayLine*> (lines, lines + count), false);
    bank.advance (positions, firstLane);
    bank.flush();
}
