#pragma once

#include "ModulatedDelayLine.h"

#include <memory>
#include <vector>

// Advances the glide and modulation recurrences of many delay lines at once,
// eight lines per AVX-512 register or four per AVX2 register. The recurrences
// do not depend on the audio, so a whole block's read positions can be
// computed before any line runs; each lane performs exactly the operations of
// the per-line reference, so the positions are identical. Without AVX2 it runs
// the lines one by one.
//
// Between blocks the bank keeps the lines' recurrence state itself: call
// flush() before anything reads or changes a line's lengths, depth or
// modulation, so that the lines hold the present state again.
class DelayLineBank
{
public:
    using BlockPositions = ModulatedDelayLine::BlockPositions;

    DelayLineBank();
    ~DelayLineBank();

    void setLines (std::vector<ModulatedDelayLine*> lines, bool allpass);

    // lines[k] records into lane firstLane + k (and its start and end length).
    // firstLane must be a multiple of 8; the lanes up to firstLane + count
    // rounded up to 8 may be written.
    void advance (BlockPositions& positions, int firstLane);
    void flush();

    // One block for the given lines, the state handed back at once.
    static void advanceAllpass (ModulatedDelayLine* const* lines, int count, BlockPositions& positions, int firstLane);
    static void advanceDelay (ModulatedDelayLine* const* lines, int count, BlockPositions& positions, int firstLane);

private:
    struct Lanes;

    std::vector<ModulatedDelayLine*> lines;
    bool modulated = true;
    std::unique_ptr<Lanes> lanes;
    bool valid = false;
};
