#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A fractional delay of doubles whose length glides towards a target, read
// linearly or through a windowed-sinc kernel of 8, 16 or 32 taps. It serves as
// a randomly modulated Schroeder allpass and as a plain delay.
//
// Positions are computed on a history of N samples addressed 0..2N-1, the
// upper half mirroring the lower, so a read never wraps. The storage holds
// the N samples once, preceded by a copy of the last 32, which gives every
// read of up to 32 taps the same contiguous window while each sample is
// written (and kept in cache) once.
//
// Every routine takes exactly one block of 32 samples. Grade 0 reads
// linearly; grades 1, 2 and 3 use 8, 16 and 32 sinc taps. The named
// per-sample routines are the reference; process* dispatch to them and the
// positions/apply pair is the fast path that the engine uses.
class ModulatedDelayLine
{
public:
    static constexpr int blockSize = 32;

    ModulatedDelayLine (double delaySamples, double depth, double coefficient);

    // Clears the history. Not for the audio thread: the buffer is reallocated.
    void setSampleRate (double sampleRate);
    void set (double delaySamples, double depth, double coefficient);
    // The present length glides to the new one.
    void setDelay (double delaySamples);
    // Jumps to the new length and to the depth target, restarts the modulation.
    void setDelayImmediately (double delaySamples);
    void setDepthTarget (double newDepthTarget) { state.depthTarget = newDepthTarget; }
    void setCoefficient (double newCoefficient) { coefficient = newCoefficient; }
    void clearHistory();

    double getDelay() const { return state.delay; }
    double getDelayTarget() const { return state.delayTarget; }
    double getDepth() const { return state.depth; }
    double getDepthTarget() const { return state.depthTarget; }
    double getCoefficient() const { return coefficient; }
    double getLastOutput() const { return lastOutput; }
    int getBufferLength() const { return state.length; }
    size_t getBufferBytes() const { return buffer.size() * sizeof (double); }

    // Reference routines, one sample at a time exactly as designed.
    void processAllpassLinear (double* block);
    void processAllpassSinc8 (double* block);
    void processAllpassSinc16 (double* block);
    void processAllpassSinc32 (double* block);
    void processDelayLinear (double* block);
    void processDelaySinc8 (double* block);
    void processDelaySinc16 (double* block);
    void processDelaySinc32 (double* block);
    void processDelayIntoLinear (const double* input, double* output);
    void processDelayIntoSinc8 (const double* input, double* output);
    void processDelayIntoSinc16 (const double* input, double* output);
    void processDelayIntoSinc32 (const double* input, double* output);

    void processAllpass (double* block, int grade);
    void processDelay (double* block, int grade);
    void processDelayInto (const double* input, double* output, int grade);

    // Where each sample of one block reads, for up to maxLanes lines side by
    // side (one lane per line): the storage index of the truncated position
    // and the position's fraction. The glide and modulation recurrences that
    // decide them run exactly as in the reference routines.
    struct BlockPositions
    {
        static constexpr int maxLanes = 40;
        alignas (64) int index[blockSize][maxLanes];
        alignas (64) double fraction[blockSize][maxLanes];
        double startDelay[maxLanes]; // present length before the block's first sample
        double endDelay[maxLanes];   // and after its last
    };

    // Advances the glides (and, for the allpass, the modulation) by one block
    // and records this line's positions in the given lane.
    void advanceAllpassPositions (BlockPositions& positions, int lane);
    void advanceDelayPositions (BlockPositions& positions, int lane);

    // Runs one block from the positions in the given lane; the reads are
    // vectorised, so results match the reference to rounding.
    void applyAllpass (double* block, const BlockPositions& positions, int lane, int grade);
    void applyDelayInto (const double* input, double* output, const BlockPositions& positions, int lane, int grade);
    // applyAllpass of two independent lines (one per channel) in one pass.
    static void applyAllpassPair (ModulatedDelayLine& a, double* blockA, int laneA, ModulatedDelayLine& b, double* blockB,
                                  int laneB, const BlockPositions& positions, int grade);

    // applyAllpass of the lines[0..2 count - 1] in lanes firstLane onwards,
    // even lines in a chain on the left block, odd ones on the right, in one
    // pass. Returns false, having done nothing, where that pass does not
    // apply (the caller runs the lines one by one).
    static bool applyAllpassChains (ModulatedDelayLine* lines, int count, double* left, double* right, int firstLane,
                                    const BlockPositions& positions, int grade);

    // The recurrence state, kept together so that several lines can be
    // advanced side by side with vector instructions (DelayLineBank).
    struct State
    {
        double delay = 10.0;
        double delayTarget = 10.0;
        double depth = 0.0;
        double depthTarget = 0.0;
        double countdown = 0.0;
        double stage1 = 0.0;
        double stage2 = 0.0;
        double randomTarget = 0.0;
        double modulationGlide = 0.0;
        double lengthGlide = 0.0001;
        uint32_t seedA = 0;
        uint32_t seedB = 0;
        int write = 0;
        int length = 44100;
    };

    State state;

private:
    static constexpr double randomScale = 4.656612874161595e-10;

    /** One sample of the length, depth and random-modulation recurrences;
        returns the modulation offset. The reference routine and the position
        pass both step through here, so their read positions agree bit for bit. */
    static double stepModulation (State& s) noexcept;

    template <int taps> void allpass (double* block);
    template <int taps> void delayInto (const double* input, double* output);
    template <int taps> double readAllpass (int index, double fraction) const;
    template <int taps> double readDelay (int index, double fraction) const;
    static constexpr int historyOffset = 32; // longest kernel

    double clampLength (double delaySamples) const;
    bool readsOnlyHistory (const BlockPositions& positions, int lane) const;
    void prefetchNextReads (const BlockPositions& positions, int lane) const;
    // Storage index of history position i (0..2N-1).
    int physicalIndex (int i) const { return (i >= state.length ? i - state.length : i) + historyOffset; }
    void writeSample (double value);
    // Appends one block to the history.
    void writeBlock (const double* samples);

    std::vector<double> buffer;
    double lineRate = 44100.0;
    double rateFactor = 1.0;
    double coefficient = 0.0;
    double lastOutput = 0.0;
};
