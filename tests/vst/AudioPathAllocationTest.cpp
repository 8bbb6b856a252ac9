// The wrapper's audio path as hosts drive it allocates nothing: blocks of
// every size against the announced one, in-place and crossed buffers,
// accumulating, MIDI events, empty blocks. The plug-in module's calls to the
// allocator land in this executable's counting one.

#include "CountingAllocator.h"
#include "VstTestSupport.h"

#include <array>
#include <cstddef>

using namespace vsttest;

namespace
{
constexpr int announcedBlock = 256;
constexpr int longestBlock = 1000;

class AudioPathAllocation : public ::testing::TestWithParam<std::string>
{
protected:
    std::string path() const { return GetParam() == "product" ? product.path : standInModulePath(); }

    const PrivateModule product { "audio-allocation" };
};

// Note events only: they reach the processor but report nothing to the host,
// whose own bookkeeping would allocate.
struct EventList
{
    std::array<vst2::VstMidiEvent, 4> midi {};
    alignas (vst2::VstEvents) std::array<std::byte, offsetof (vst2::VstEvents, events) + 4 * sizeof (vst2::VstEvent*)> storage {};

    EventList()
    {
        auto* list = reinterpret_cast<vst2::VstEvents*> (storage.data());
        list->numEvents = (vst2::VstInt32) midi.size();
        const int offsets[] = { 0, 17, 255, 900 };
        for (size_t i = 0; i < midi.size(); ++i)
        {
            midi[i].type = vst2::kVstMidiType;
            midi[i].byteSize = sizeof (vst2::VstMidiEvent);
            midi[i].deltaFrames = offsets[i];
            midi[i].midiData[0] = (char) (i % 2 == 0 ? 0x90 : 0x80);
            midi[i].midiData[1] = 60;
            midi[i].midiData[2] = 100;
            list->events[i] = reinterpret_cast<vst2::VstEvent*> (&midi[i]);
        }
    }

    vst2::VstEvents* get() { return reinterpret_cast<vst2::VstEvents*> (storage.data()); }
};
} // namespace

INSTANTIATE_TEST_SUITE_P (Modules, AudioPathAllocation, ::testing::Values ("product", "standIn"),
                         [] (const auto& info) { return info.param; });

TEST_P (AudioPathAllocation, ProcessCallsAllocateNothing)
{
    if (! HALVENOR_COUNT_ALLOCATIONS)
        GTEST_SKIP() << "the sanitizer owns the allocator";

    Instance instance { path() };
    instance->setSampleRate (44100.0);
    instance->setBlockSize (announcedBlock);
    instance->resume();

    std::vector<float> a (longestBlock, 0.25f), b (longestBlock, -0.25f), c (longestBlock), d (longestBlock);
    float* separateIn[] = { a.data(), b.data() };
    float* separateOut[] = { c.data(), d.data() };
    float* inPlace[] = { a.data(), b.data() };
    float* crossedOut[] = { b.data(), a.data() };
    float* missing[] = { nullptr, nullptr };
    EventList events;

    // The host answers its first time query by growing its own tables.
    instance->processReplacing (separateIn, separateOut, announcedBlock);

    const struct
    {
        const char* name;
        float** inputs;
        float** outputs;
        int length;
        bool accumulate;
        bool withEvents;
    } blocks[] = {
        { "announced", separateIn, separateOut, announcedBlock, false, false },
        { "shorter", separateIn, separateOut, 31, false, false },
        { "longer, in pieces", separateIn, separateOut, longestBlock, false, true },
        { "with events", separateIn, separateOut, announcedBlock, false, true },
        { "in place", inPlace, inPlace, announcedBlock, false, false },
        { "crossed", separateIn, crossedOut, announcedBlock, false, false },
        { "crossed, in pieces", separateIn, crossedOut, longestBlock, false, true },
        { "accumulating", separateIn, separateOut, announcedBlock, true, true },
        { "accumulating in pieces", inPlace, inPlace, longestBlock, true, false },
        { "no inputs", missing, separateOut, announcedBlock, false, false },
        { "no outputs", separateIn, missing, announcedBlock, false, false },
        { "empty", separateIn, separateOut, 0, false, true },
    };

    // Counted from the very first block: the product's MIDI queue starts
    // with room for more events than these blocks bring.
    for (int round = 0; round < 2; ++round)
        for (const auto& block : blocks)
        {
            const int before = allocationcount::total.load();
            {
                allocationcount::Scope counting;
                if (block.withEvents)
                    instance->dispatch (vst2::effProcessEvents, 0, 0, events.get());
                if (block.accumulate)
                    instance->processAccumulating (block.inputs, block.outputs, block.length);
                else
                    instance->processReplacing (block.inputs, block.outputs, block.length);
            }
            EXPECT_EQ (allocationcount::total.load() - before, 0) << block.name << ", round " << round;
        }
}
