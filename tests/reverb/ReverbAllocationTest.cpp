// The audio path allocates nothing: processing, parameter changes and preset
// application (both of which the silent change runs on the audio thread).
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<bool> counting { false };
std::atomic<int> allocations { 0 };
} // namespace

void* operator new (std::size_t size)
{
    if (counting)
        ++allocations;
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void operator delete (void* p) noexcept
{
    std::free (p);
}

void operator delete (void* p, std::size_t) noexcept
{
    std::free (p);
}

TEST (ReverbEngine, AudioPathDoesNotAllocate)
{
    for (const bool mono : { false, true })
        for (int grade : { 0, 1, 2, 3 })
        {
            ReverbEngine engine;
            reverbtest::prepare (engine, 48000.0);
            engine.setQuality (grade);
            auto left = reverbtest::noiseBursts (20000, 48000.0, 1);
            auto right = left;

            counting = true;
            for (int start = 0; start + 500 <= (int) left.size(); start += 500)
            {
                if (start == 10000)
                {
                    for (int i = 0; i < 20; ++i)
                        engine.parameterChanged (i, 0.3f);
                    engine.presetApplied();
                }
                if (mono)
                    engine.processMono (left.data() + start, 500);
                else
                    engine.processStereo (left.data() + start, right.data() + start, 500);
            }
            counting = false;
            EXPECT_EQ (allocations.exchange (0), 0) << (mono ? "mono" : "stereo") << ", grade " << grade;
        }
}
