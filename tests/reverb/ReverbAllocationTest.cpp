// The audio path allocates nothing: processing, parameter changes and preset
// application (both of which the silent change runs on the audio thread).
#include "CountingAllocator.h"
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

TEST (ReverbEngine, AudioPathDoesNotAllocate)
{
#if ! HALVENOR_COUNT_ALLOCATIONS
    GTEST_SKIP() << "the sanitizer owns the allocator";
#endif
    // Both the mono and stereo paths run at every quality grade from 0 to 3, each with a fresh
    // engine.
    for (const bool mono : { false, true })
        for (int grade : { 0, 1, 2, 3 })
        {
            ReverbEngine engine;
            reverbtest::prepare (engine, 48000.0);
            engine.setQuality (grade);
            auto left = reverbtest::noiseBursts (20000, 48000.0, 1);
            auto right = left;

            // The total is zeroed after setup, so the engine, the preparation and the noise
            // buffers are not counted; only the scope below is checked.
            allocationcount::total = 0;
            {
                const allocationcount::Scope counting;
                // The host blocks are 500 samples long, so 20000 samples give 40 calls, the last
                // one starting at 19500.
                for (int start = 0; start + 500 <= (int) left.size(); start += 500)
                {
                    // Halfway through, between two process calls, all 20 parameters change and a
                    // preset is applied inside the counting scope.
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
            }
            EXPECT_EQ (allocationcount::total.load(), 0) << (mono ? "mono" : "stereo") << ", grade " << grade;
        }
}
