/*
 * Provides the inner read kernels of the modulated delay lines in portable and AVX2/AVX-512 forms,
 * picking one of each at run time from the CPU's features. Each kernel reads a history buffer at
 * per-sample integer positions and fractions, taken from a position table with a stride between
 * samples. The sinc kernels interpolate through a SincTables row chosen by the fraction. The
 * linear kernels interpolate between two neighbours and, for allpasses, write both the block
 * output and the value to store. choose fills the function pointers callers use, at construction
 * and again whenever limitTo caps the level.
 */
#include "SimdKernels.h"

#include "ModulatedDelayLine.h"
#include "SincTables.h"

#include <immintrin.h>

#include <cstdint>

namespace
{
// The reference sums each tap's product with 1e-20; here the guards are added
// once per read, which differs only by rounding.
template <int taps>
void sincReadsPortable (const double* buffer, const double* rows, const int* index,
                        const double* fraction, int stride, double* values, int count)
{
    // The kernel row is phase = (int)(fraction * phases), so a fraction below 1 keeps the row
    // inside the table. The taps end at the sample at index, with history starting taps - 1 before
    // it.
    for (int n = 0; n < count; ++n)
    {
        const int phase = (int) (fraction[n * stride] * SincTables::phases);
        const double* kernel = rows + phase * taps;
        const double* history = buffer + index[n * stride] - (taps - 1);
        __m128d sum0 = _mm_setzero_pd();
        __m128d sum1 = _mm_setzero_pd();
        // Two SSE2 accumulators each take two products per step of four, so taps must be a
        // multiple of four.
        for (int j = 0; j < taps; j += 4)
        {
            sum0 = _mm_add_pd (sum0, _mm_mul_pd (_mm_loadu_pd (kernel + j), _mm_loadu_pd (history + j)));
            sum1 = _mm_add_pd (sum1, _mm_mul_pd (_mm_loadu_pd (kernel + j + 2), _mm_loadu_pd (history + j + 2)));
        }
        const __m128d sum = _mm_add_pd (sum0, sum1);
        // Horizontal sum of both lanes, plus one guard for each tap.
        values[n] = _mm_cvtsd_f64 (sum) + _mm_cvtsd_f64 (_mm_unpackhi_pd (sum, sum)) + taps * 1e-20;
    }
}

// Returns four partial sums of one read for the caller to reduce. The first eight taps start the
// two accumulators and each loop step takes eight more, so taps must be a multiple of eight (8, 16
// and 32 are).
template <int taps>
__attribute__ ((target ("avx2,fma"), always_inline)) inline __m256d sincSumAvx2 (const double* buffer, const double* rows,
                                                                                 int index, double fraction)
{
    const int phase = (int) (fraction * SincTables::phases);
    const double* kernel = rows + phase * taps;
    const double* history = buffer + index - (taps - 1);
    __m256d sum0 = _mm256_mul_pd (_mm256_loadu_pd (kernel), _mm256_loadu_pd (history));
    __m256d sum1 = _mm256_mul_pd (_mm256_loadu_pd (kernel + 4), _mm256_loadu_pd (history + 4));
    for (int j = 8; j < taps; j += 8)
    {
        sum0 = _mm256_fmadd_pd (_mm256_loadu_pd (kernel + j), _mm256_loadu_pd (history + j), sum0);
        sum1 = _mm256_fmadd_pd (_mm256_loadu_pd (kernel + j + 4), _mm256_loadu_pd (history + j + 4), sum1);
    }
    return _mm256_add_pd (sum0, sum1);
}

// Four reads at a time, their horizontal sums gathered into one register.
template <int taps>
__attribute__ ((target ("avx2,fma"))) void sincReadsAvx2 (const double* buffer, const double* rows, const int* index,
                                                         const double* fraction, int stride, double* values, int count)
{
    const __m256d guards = _mm256_set1_pd (taps * 1e-20);
    // count is taken four reads at a time, each group writing values[n] to values[n + 3].
    for (int n = 0; n < count; n += 4)
    {
        const __m256d a = sincSumAvx2<taps> (buffer, rows, index[n * stride], fraction[n * stride]);
        const __m256d b = sincSumAvx2<taps> (buffer, rows, index[(n + 1) * stride], fraction[(n + 1) * stride]);
        const __m256d c = sincSumAvx2<taps> (buffer, rows, index[(n + 2) * stride], fraction[(n + 2) * stride]);
        const __m256d d = sincSumAvx2<taps> (buffer, rows, index[(n + 3) * stride], fraction[(n + 3) * stride]);
        const __m256d ab = _mm256_hadd_pd (a, b); // a01 b01 a23 b23
        const __m256d cd = _mm256_hadd_pd (c, d); // c01 d01 c23 d23
        // hadd gives ab = (a0+a1, b0+b1, a2+a3, b2+b3). Selector 0x20 takes the low 128-bit halves
        // of ab and cd, (a01, b01, c01, d01), and 0x31 the high halves, (a23, b23, c23, d23).
        // Their sum is the four totals in order a, b, c, d.
        const __m256d sums = _mm256_add_pd (_mm256_permute2f128_pd (ab, cd, 0x20), _mm256_permute2f128_pd (ab, cd, 0x31));
        _mm256_storeu_pd (values + n, _mm256_add_pd (sums, guards));
    }
}

void linearAllpassPortable (const double* buffer, const int* index, const double* fraction, int stride,
                            double g, double* block, double* stored)
{
    for (int n = 0; n < 32; ++n)
    {
        const double* b = buffer + index[n * stride];
        const double v = (b[0] - b[-1] + 1e-20) * fraction[n * stride] + b[-1] + 1e-20;
        const double x = block[n] + 1e-20;
        const double y = -(v + (g * x + 1e-20));
        stored[n] = y * g + x + 1e-20;
        block[n] = y;
    }
}

// Four samples per register; no fused operations, so the result equals the
// portable loop bit for bit.
__attribute__ ((target ("avx2"))) void linearAllpassAvx2 (const double* buffer, const int* index, const double* fraction,
                                                         int stride, double g, double* block, double* stored)
{
    const __m256d guard = _mm256_set1_pd (1e-20);
    const __m256d coefficient = _mm256_set1_pd (g);
    const __m256d sign = _mm256_set1_pd (-0.0);
    for (int n = 0; n < 32; n += 4)
    {
        // each read's pair (b[i - 1], b[i]) is one unaligned load
        const __m128d p0 = _mm_loadu_pd (buffer + index[n * stride] - 1);
        const __m128d p1 = _mm_loadu_pd (buffer + index[(n + 1) * stride] - 1);
        const __m128d p2 = _mm_loadu_pd (buffer + index[(n + 2) * stride] - 1);
        const __m128d p3 = _mm_loadu_pd (buffer + index[(n + 3) * stride] - 1);
        const __m256d p02 = _mm256_insertf128_pd (_mm256_castpd128_pd256 (p0), p2, 1);
        const __m256d p13 = _mm256_insertf128_pd (_mm256_castpd128_pd256 (p1), p3, 1);
        // unpacklo and unpackhi work within each 128-bit half. p02 holds the pairs of reads 0 and
        // 2, and p13 those of 1 and 3, so the elements come out in order 0 1 2 3.
        const __m256d previous = _mm256_unpacklo_pd (p02, p13); // b[i - 1] of samples 0 1 2 3
        const __m256d current = _mm256_unpackhi_pd (p02, p13);  // b[i]
        // _mm256_set_pd lists the highest element first, so element j gets sample n + j.
        const __m256d f = _mm256_set_pd (fraction[(n + 3) * stride], fraction[(n + 2) * stride],
                                         fraction[(n + 1) * stride], fraction[n * stride]);

        __m256d v = _mm256_mul_pd (_mm256_add_pd (_mm256_sub_pd (current, previous), guard), f);
        v = _mm256_add_pd (_mm256_add_pd (v, previous), guard);
        const __m256d x = _mm256_add_pd (_mm256_loadu_pd (block + n), guard);
        // XOR with -0.0 flips only the sign bit, giving exactly the portable loop's negation.
        const __m256d y = _mm256_xor_pd (_mm256_add_pd (v, _mm256_add_pd (_mm256_mul_pd (coefficient, x), guard)), sign);
        _mm256_storeu_pd (stored + n, _mm256_add_pd (_mm256_add_pd (_mm256_mul_pd (y, coefficient), x), guard));
        _mm256_storeu_pd (block + n, y);
    }
}
// Plain linear reads with no guards: b[-1] 1, b[0] 3 and fraction 0.5 give 2.
void linearReadsPortable (const double* buffer, const int* index, const double* fraction, int stride, double* values)
{
    for (int n = 0; n < 32; ++n)
    {
        const double* b = buffer + index[n * stride];
        values[n] = (b[0] - b[-1]) * fraction[n * stride] + b[-1];
    }
}

__attribute__ ((target ("avx2"))) void linearReadsAvx2 (const double* buffer, const int* index, const double* fraction,
                                                       int stride, double* values)
{
    for (int n = 0; n < 32; n += 4)
    {
        const __m128d p0 = _mm_loadu_pd (buffer + index[n * stride] - 1);
        const __m128d p1 = _mm_loadu_pd (buffer + index[(n + 1) * stride] - 1);
        const __m128d p2 = _mm_loadu_pd (buffer + index[(n + 2) * stride] - 1);
        const __m128d p3 = _mm_loadu_pd (buffer + index[(n + 3) * stride] - 1);
        const __m256d p02 = _mm256_insertf128_pd (_mm256_castpd128_pd256 (p0), p2, 1);
        const __m256d p13 = _mm256_insertf128_pd (_mm256_castpd128_pd256 (p1), p3, 1);
        const __m256d previous = _mm256_unpacklo_pd (p02, p13);
        const __m256d current = _mm256_unpackhi_pd (p02, p13);
        const __m256d f = _mm256_set_pd (fraction[(n + 3) * stride], fraction[(n + 2) * stride],
                                         fraction[(n + 1) * stride], fraction[n * stride]);
        _mm256_storeu_pd (values + n, _mm256_add_pd (_mm256_mul_pd (_mm256_sub_pd (current, previous), f), previous));
    }
}
// Two lines run one after the other. The AVX2 form interleaves them four samples at a time; the
// lines are independent, so the results are the same.
void linearAllpassPairPortable (const SimdKernels::AllpassBlock& a, const SimdKernels::AllpassBlock& b, int stride)
{
    linearAllpassPortable (a.buffer, a.index, a.fraction, stride, a.coefficient, a.block, a.stored);
    linearAllpassPortable (b.buffer, b.index, b.fraction, stride, b.coefficient, b.block, b.stored);
}

// The four-sample body of linearAllpassAvx2 for one descriptor, inlined so the pair loop can
// alternate between two lines.
__attribute__ ((target ("avx2"), always_inline)) inline void linearAllpassFour (const SimdKernels::AllpassBlock& l, int n,
                                                                               int stride)
{
    const __m256d guard = _mm256_set1_pd (1e-20);
    const __m256d coefficient = _mm256_set1_pd (l.coefficient);
    const __m128d p0 = _mm_loadu_pd (l.buffer + l.index[n * stride] - 1);
    const __m128d p1 = _mm_loadu_pd (l.buffer + l.index[(n + 1) * stride] - 1);
    const __m128d p2 = _mm_loadu_pd (l.buffer + l.index[(n + 2) * stride] - 1);
    const __m128d p3 = _mm_loadu_pd (l.buffer + l.index[(n + 3) * stride] - 1);
    const __m256d p02 = _mm256_insertf128_pd (_mm256_castpd128_pd256 (p0), p2, 1);
    const __m256d p13 = _mm256_insertf128_pd (_mm256_castpd128_pd256 (p1), p3, 1);
    const __m256d previous = _mm256_unpacklo_pd (p02, p13);
    const __m256d current = _mm256_unpackhi_pd (p02, p13);
    const __m256d f = _mm256_set_pd (l.fraction[(n + 3) * stride], l.fraction[(n + 2) * stride],
                                     l.fraction[(n + 1) * stride], l.fraction[n * stride]);
    __m256d v = _mm256_mul_pd (_mm256_add_pd (_mm256_sub_pd (current, previous), guard), f);
    v = _mm256_add_pd (_mm256_add_pd (v, previous), guard);
    const __m256d x = _mm256_add_pd (_mm256_loadu_pd (l.block + n), guard);
    const __m256d y = _mm256_xor_pd (_mm256_add_pd (v, _mm256_add_pd (_mm256_mul_pd (coefficient, x), guard)),
                                     _mm256_set1_pd (-0.0));
    _mm256_storeu_pd (l.stored + n, _mm256_add_pd (_mm256_add_pd (_mm256_mul_pd (y, coefficient), x), guard));
    _mm256_storeu_pd (l.block + n, y);
}

__attribute__ ((target ("avx2"))) void linearAllpassPairAvx2 (const SimdKernels::AllpassBlock& a,
                                                             const SimdKernels::AllpassBlock& b, int stride)
{
    for (int n = 0; n < 32; n += 4)
    {
        linearAllpassFour (a, n, stride);
        linearAllpassFour (b, n, stride);
    }
}

// The pairs of reads first, first + 2, first + 4 and first + 6.
template <int stride>
__attribute__ ((target ("avx512f,avx2"), always_inline)) inline __m512d readPairs (const double* buffer, const int* index,
                                                                                  int first)
{
    // buffer is already moved back one, so each 128-bit load is the pair (b[i - 1], b[i]) of one
    // read. Elements 0-1, 2-3, 4-5 and 6-7 hold reads first, first + 2, first + 4 and first + 6.
    const __m256d low = _mm256_insertf128_pd (_mm256_castpd128_pd256 (_mm_loadu_pd (buffer + index[first * stride])),
                                              _mm_loadu_pd (buffer + index[(first + 2) * stride]), 1);
    const __m256d high = _mm256_insertf128_pd (_mm256_castpd128_pd256 (_mm_loadu_pd (buffer + index[(first + 4) * stride])),
                                               _mm_loadu_pd (buffer + index[(first + 6) * stride]), 1);
    return _mm512_insertf64x4 (_mm512_castpd256_pd512 (low), high, 1);
}

// Eight samples per register: the pairs (b[i - 1], b[i]) of eight reads
// interleaved into one register each of previous and current values. The
// same operations as the portable loop, so the same bits.
template <int stride>
__attribute__ ((target ("avx512f,avx2"), always_inline)) inline void linearAllpassEight (const SimdKernels::AllpassBlock& l,
                                                                                        int n)
{
    const __m512d guard = _mm512_set1_pd (1e-20);
    const __m512d coefficient = _mm512_set1_pd (l.coefficient);
    const double* const buffer = l.buffer - 1;
    const int* const index = l.index + n * stride;
    const double* const fraction = l.fraction + n * stride;
    const __m512d even = readPairs<stride> (buffer, index, 0);
    const __m512d odd = readPairs<stride> (buffer, index, 1);
    // Within each 128-bit lane, the low elements of even (reads 0, 2, 4, 6) and odd (1, 3, 5, 7)
    // interleave into the previous values of reads 0 to 7 in order. The high elements give the
    // current values.
    const __m512d previous = _mm512_unpacklo_pd (even, odd);
    const __m512d current = _mm512_unpackhi_pd (even, odd);
    const __m256d f0 = _mm256_set_pd (fraction[3 * stride], fraction[2 * stride], fraction[stride], fraction[0]);
    const __m256d f1 = _mm256_set_pd (fraction[7 * stride], fraction[6 * stride], fraction[5 * stride], fraction[4 * stride]);
    const __m512d f = _mm512_insertf64x4 (_mm512_castpd256_pd512 (f0), f1, 1);

    __m512d v = _mm512_mul_pd (_mm512_add_pd (_mm512_sub_pd (current, previous), guard), f);
    v = _mm512_add_pd (_mm512_add_pd (v, previous), guard);
    const __m512d x = _mm512_add_pd (_mm512_loadu_pd (l.block + n), guard);
    const __m512d sum = _mm512_add_pd (v, _mm512_add_pd (_mm512_mul_pd (coefficient, x), guard));
    // AVX-512F alone has no double-precision XOR, which needs AVX-512DQ. The sign flip therefore
    // uses the integer XOR with the sign bit, INT64_MIN.
    const __m512d y = _mm512_castsi512_pd (_mm512_xor_si512 (_mm512_castpd_si512 (sum), _mm512_set1_epi64 (INT64_MIN)));
    _mm512_storeu_pd (l.stored + n, _mm512_add_pd (_mm512_add_pd (_mm512_mul_pd (y, coefficient), x), guard));
    _mm512_storeu_pd (l.block + n, y);
}

__attribute__ ((target ("avx512f,avx2"))) void linearAllpassPairAvx512 (const SimdKernels::AllpassBlock& a,
                                                                       const SimdKernels::AllpassBlock& b, int stride)
{
    // Only the maxLanes stride has the eight-sample form; any other stride takes the AVX2 pair
    // kernel.
    if (stride != ModulatedDelayLine::BlockPositions::maxLanes)
    {
        linearAllpassPairAvx2 (a, b, stride);
        return;
    }
    // The stride known here keeps every address a constant offset; local
    // copies, as the stores below could otherwise alias the descriptors.
    constexpr int rows = ModulatedDelayLine::BlockPositions::maxLanes;
    const SimdKernels::AllpassBlock first = a, second = b;
    for (int n = 0; n < 32; n += 8)
    {
        linearAllpassEight<rows> (first, n);
        linearAllpassEight<rows> (second, n);
    }
}

// One line's linear allpass of eight samples whose input is already in a
// register. Fused multiply-adds and the guards gathered into one per result,
// so equal to the portable loop to rounding.
__attribute__ ((target ("avx512f,avx2,fma"), always_inline)) inline __m512d linearAllpassEightOf (const SimdKernels::AllpassBlock& l,
                                                                                                 __m512d input, int n)
{
    constexpr int stride = ModulatedDelayLine::BlockPositions::maxLanes;
    const __m512d guard = _mm512_set1_pd (1e-20);
    const __m512d coefficient = _mm512_set1_pd (l.coefficient);
    const double* const fraction = l.fraction + n * stride;
    const int* const index = l.index + n * stride;
    const __m512d even = readPairs<stride> (l.buffer - 1, index, 0);
    const __m512d odd = readPairs<stride> (l.buffer - 1, index, 1);
    const __m512d previous = _mm512_unpacklo_pd (even, odd);
    const __m512d current = _mm512_unpackhi_pd (even, odd);
    const __m256d f0 = _mm256_set_pd (fraction[3 * stride], fraction[2 * stride], fraction[stride], fraction[0]);
    const __m256d f1 = _mm256_set_pd (fraction[7 * stride], fraction[6 * stride], fraction[5 * stride], fraction[4 * stride]);
    const __m512d f = _mm512_insertf64x4 (_mm512_castpd256_pd512 (f0), f1, 1);

    // v + 3e-20: the reference's guards on the read and on g x
    const __m512d v = _mm512_add_pd (_mm512_fmadd_pd (_mm512_sub_pd (current, previous), f, previous), _mm512_set1_pd (3e-20));
    const __m512d x = _mm512_add_pd (input, guard);
    const __m512d y = _mm512_fnmsub_pd (coefficient, x, v); // -(g x + v)
    // stored = y g + x in one fused step plus one guard; y leaves in the register for the next
    // line.
    _mm512_storeu_pd (l.stored + n, _mm512_add_pd (_mm512_fmadd_pd (y, coefficient, x), guard));
    return y;
}

__attribute__ ((target ("avx512f,avx2"), always_inline)) inline double lastOf (__m512d values)
{
    // Element 7 is taken from the upper 256 bits, then their upper 128 bits, then the high double.
    const __m128d top = _mm256_extractf128_pd (_mm512_extractf64x4_pd (values, 1), 1);
    return _mm_cvtsd_f64 (_mm_unpackhi_pd (top, top));
}

__attribute__ ((target ("avx512f,avx2,fma"))) void linearAllpassChainsAvx512 (const SimdKernels::AllpassBlock* lines, int count,
                                                                         double* left, double* right, double* lastOutputs)
{
    for (int n = 0; n < 32; n += 8)
    {
        __m512d l = _mm512_loadu_pd (left + n);
        __m512d r = _mm512_loadu_pd (right + n);
        for (int k = 0; k < count; ++k)
        {
            l = linearAllpassEightOf (lines[2 * k], l, n);
            r = linearAllpassEightOf (lines[2 * k + 1], r, n);
            // The chunk at 24 holds samples 24 to 31, so lastOutputs gets each line's output for
            // the block's last sample. Left lines go to even indices and right lines to odd.
            if (n == 24)
            {
                lastOutputs[2 * k] = lastOf (l);
                lastOutputs[2 * k + 1] = lastOf (r);
            }
        }
        _mm512_storeu_pd (left + n, l);
        _mm512_storeu_pd (right + n, r);
    }
}
} // namespace

SimdKernels::SimdKernels()
{
    // Starts from the highest level; choose lowers it to what the CPU reports.
    choose (Level::avx512);
}

void SimdKernels::choose (Level limit)
{
    // Fills the CPU feature data that __builtin_cpu_supports reads. AVX2 is taken only with FMA as
    // well, since the AVX2 sinc kernels use fused multiply-adds. AVX-512 is taken only on top of
    // that and within limit.
    __builtin_cpu_init();
    avx2 = limit >= Level::avx2 && __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma");
    avx512 = avx2 && limit >= Level::avx512 && __builtin_cpu_supports ("avx512f");
    sinc8 = avx2 ? sincReadsAvx2<8> : sincReadsPortable<8>;
    sinc16 = avx2 ? sincReadsAvx2<16> : sincReadsPortable<16>;
    sinc32 = avx2 ? sincReadsAvx2<32> : sincReadsPortable<32>;
    linearAllpass = avx2 ? linearAllpassAvx2 : linearAllpassPortable;
    // Pair kernel: the AVX-512 form, which itself falls back to the AVX2 pair for other strides;
    // else AVX2; else portable.
    linearAllpassPair = avx512 ? linearAllpassPairAvx512 : (avx2 ? linearAllpassPairAvx2 : linearAllpassPairPortable);
    linearReads = avx2 ? linearReadsAvx2 : linearReadsPortable;
    // Below AVX-512 there is no chain kernel: the pointer is null, and callers must test it before
    // calling.
    linearAllpassChains = avx512 ? linearAllpassChainsAvx512 : nullptr;
}


// Reselects every kernel pointer of the object instance() returns; for example, Level::avx2 on an
// AVX-512 machine drops the chain kernel. It can only cap what the CPU supports, never add to it.
void SimdKernels::limitTo (Level level)
{
    instance().choose (level);
}
