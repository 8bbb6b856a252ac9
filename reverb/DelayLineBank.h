#pragma once

#include "ModulatedDelayLine.h"

// Advances the glide and modulation recurrences of many delay lines at once,
// eight lines per AVX-512 register or four per AVX2 register. The recurrences do not depend on the audio,
// so a whole block's read positions can be computed before any line runs;
// each lane performs exactly the operations of the per-line reference, so
// the positions are identical. Without AVX2 it runs the lines one by one.
class DelayLineBank
{
public:
    using BlockPositions = ModulatedDelayLine::BlockPositions;

    // lines[k] records into lane firstLane + k. firstLane must be a multiple
    // of 8; the lanes up to firstLane + count rounded up to 8 may be written.
    static void advanceAllpass (ModulatedDelayLine* const* lines, int count, BlockPositions& positions, int firstLane);
    static void advanceDelay (ModulatedDelayLine* const* lines, int count, BlockPositions& positions, int firstLane);
};
