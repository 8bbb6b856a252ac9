#pragma once

// Vector kernels of the delay lines' fast path, chosen once at run time by
// what the CPU offers (AVX-512, AVX2 with FMA, else SSE2), so the module runs
// on any x86-64 processor.
class SimdKernels
{
public:
    // values[n] = windowed-sinc read of `taps` taps at index[n * stride] and
    // fraction[n * stride], from kernel rows laid out by SincTables::rows.
    // count is a multiple of 4.
    using SincReads = void (*) (const double* buffer, const double* rows, const int* index,
                                const double* fraction, int stride, double* values, int count);

    static const SimdKernels& get() { return instance(); }

    void sincReads (int taps, const double* buffer, const double* rows, const int* index,
                    const double* fraction, int stride, double* values, int count) const
    {
        (taps == 8 ? sinc8 : (taps == 16 ? sinc16 : sinc32)) (buffer, rows, index, fraction, stride, values, count);
    }

    // The linear allpass of one block from positions that read only older
    // history: v = linear read at index[n * stride] (a storage index) and
    // fraction[n * stride]; then y = -(v + g x), stored[n] = y g + x, with
    // the reference's guards, operation for operation.
    using LinearAllpass = void (*) (const double* buffer, const int* index, const double* fraction, int stride,
                                    double coefficient, double* block, double* stored);
    LinearAllpass linearAllpass = nullptr;

    // The same for two independent lines at once (a stereo pair), so that
    // their work overlaps.
    struct AllpassBlock
    {
        const double* buffer;
        const int* index;
        const double* fraction;
        double coefficient;
        double* block;
        double* stored;
    };
    using LinearAllpassPair = void (*) (const AllpassBlock& a, const AllpassBlock& b, int stride);
    LinearAllpassPair linearAllpassPair = nullptr;

    // A chain of count lines on each of two channels (lines[2k] on the left,
    // lines[2k + 1] on the right; their own block pointers unused), eight
    // samples at a time through the whole chain, so that the samples stay in
    // registers from line to line. lastOutputs[j] receives line j's output of
    // the last sample. Null where the CPU lacks AVX-512.
    using LinearAllpassChains = void (*) (const AllpassBlock* lines, int count, double* left, double* right,
                                          double* lastOutputs);
    LinearAllpassChains linearAllpassChains = nullptr;

    // The plain delay's linear reads of one block into values[n].
    using LinearReads = void (*) (const double* buffer, const int* index, const double* fraction, int stride, double* values);
    LinearReads linearReads = nullptr;

    bool usesAvx2() const { return avx2; }
    bool usesAvx512() const { return avx512; }

    // For tests and benchmarks: use no more than the given instruction set
    // (the best the CPU offers by default). Not while audio runs.
    enum class Level
    {
        portable,
        avx2,
        avx512
    };
    static void limitTo (Level level);

private:
    SimdKernels();
    static SimdKernels& instance()
    {
        static SimdKernels kernels;
        return kernels;
    }
    void choose (Level limit);

    SincReads sinc8 = nullptr;
    SincReads sinc16 = nullptr;
    SincReads sinc32 = nullptr;
    bool avx2 = false;
    bool avx512 = false;
};
