// Real-time cost of the engine per quality grade, and the vectorised
// evaluation against the per-sample reference. Items are audio samples, so
// items_per_second / rate is the real-time factor.
#include "ReverbEngine.h"
#include "SimdKernels.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace
{
// Twenty normalised parameter values, sent by index to parameterChanged before presetApplied(), so
// that every run starts from the same settings whatever the path or grade.
const float defaults[20] = { 0.5f, 0.5f, 1.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 1.0f,
                             0.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.2f, 0.0f, 0.0f, 0.5f, 0.5f };

// How the engine evaluates: fast and reference both cap the kernels at the avx512 level, portable
// caps them at the portable level, and only reference turns on the engine's per-sample reference
// evaluation.
enum class Path
{
    fast,
    portable,
    reference
};

// The grade is the benchmark argument (state.range (0)). The engine is set up once, outside the
// timed loop, in the order parameters, preset applied, reset, sample rate, quality.
void runEngine (benchmark::State& state, Path path, bool stereo, bool silent, double rate = 48000.0)
{
    const int grade = (int) state.range (0);
    constexpr int hostBlock = 512;

    SimdKernels::limitTo (path == Path::portable ? SimdKernels::Level::portable : SimdKernels::Level::avx512);
    ReverbEngine engine;
    engine.setReferenceEvaluation (path == Path::reference);
    for (int i = 0; i < 20; ++i)
        engine.parameterChanged (i, defaults[i]);
    engine.presetApplied();
    engine.reset();
    engine.setSampleRate (rate);
    engine.setQuality (grade);

    std::mt19937 random (1);
    std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
    std::vector<float> source ((size_t) hostBlock), left ((size_t) hostBlock), right ((size_t) hostBlock);
    for (auto& s : source)
        s = silent ? 0.0f : noise (random);

    for (auto _ : state)
    {
        // The engine works in place. Copying the same noise (or zeros) in before each block keeps
        // every iteration on identical input instead of feeding back its own output; the copies
        // fall inside the timed loop.
        left = source;
        right = source;
        if (stereo)
            engine.processStereo (left.data(), right.data(), hostBlock);
        else
            engine.processMono (left.data(), hostBlock);
        benchmark::DoNotOptimize (left.data());
        benchmark::DoNotOptimize (right.data());
    }
    SimdKernels::limitTo (SimdKernels::Level::avx512);

    // 512 samples per iteration: for example, 2000 iterations count as 1024000 items.
    state.SetItemsProcessed (state.iterations() * hostBlock);
    const double seconds = (double) hostBlock / rate;
    // The audio one block lasts: 512 / 48000 is about 0.0107 s, and at 96000 Hz about 0.0053 s.
    state.counters["audio_s_per_iter"] = seconds;
}
} // namespace

static void StereoFast (benchmark::State& s) { runEngine (s, Path::fast, true, false); }
static void StereoPortable (benchmark::State& s) { runEngine (s, Path::portable, true, false); }
static void StereoReference (benchmark::State& s) { runEngine (s, Path::reference, true, false); }
static void MonoFast (benchmark::State& s) { runEngine (s, Path::fast, false, false); }
static void StereoSilence (benchmark::State& s) { runEngine (s, Path::fast, true, true); }
static void StereoFast96k (benchmark::State& s) { runEngine (s, Path::fast, true, false, 96000.0); }

// Memory of one engine: its delay histories and the object itself (the sinc
// tables exist once per process and are not counted).
static void InstanceBytes (benchmark::State& state)
{
    // The engine is only sized by the sample rate and never processes. The loop just reads the
    // buffer size, and the counter taken after it adds the object's own sizeof.
    ReverbEngine engine;
    engine.setSampleRate ((double) state.range (0));
    for (auto _ : state)
        benchmark::DoNotOptimize (engine.getDelayBufferBytes());
    state.counters["bytes"] = (double) (engine.getDelayBufferBytes() + sizeof (ReverbEngine));
}

BENCHMARK (InstanceBytes)->Arg (44100)->Arg (96000)->Iterations (1);
// DenseRange (0, 3) runs grades 0, 1, 2 and 3.
BENCHMARK (StereoFast)->DenseRange (0, 3);
BENCHMARK (StereoPortable)->DenseRange (0, 3);
BENCHMARK (StereoReference)->DenseRange (0, 3);
BENCHMARK (MonoFast)->DenseRange (0, 3);
// Silent input measured only at grade 3.
BENCHMARK (StereoSilence)->Arg (3);
BENCHMARK (StereoFast96k)->Arg (0)->Arg (3);

BENCHMARK_MAIN();
