// Controller messages arrive on the audio thread, which must not allocate.
// This executable routes every heap allocation through a counter that only
// counts on a thread while it asks to.

#include "MidiControl.h"

#include "MessageLoop.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <new>
#include <thread>

#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
#define HALVENOR_COUNT_ALLOCATIONS 0 // the sanitizers own the allocator
#else
#define HALVENOR_COUNT_ALLOCATIONS 1
#endif

namespace
{
thread_local bool countingAllocations = false;
std::atomic<int> allocationCount { 0 };

void noteAllocation()
{
    if (countingAllocations)
        ++allocationCount;
}
} // namespace

#if HALVENOR_COUNT_ALLOCATIONS
// The toolkit's containers use malloc and realloc directly: count those too.
extern "C"
{
void* __libc_malloc (size_t);
void* __libc_calloc (size_t, size_t);
void* __libc_realloc (void*, size_t);
void* __libc_memalign (size_t, size_t);
void __libc_free (void*);

void* malloc (size_t size) noexcept
{
    noteAllocation();
    return __libc_malloc (size);
}

void* calloc (size_t count, size_t size) noexcept
{
    noteAllocation();
    return __libc_calloc (count, size);
}

void* realloc (void* pointer, size_t size) noexcept
{
    noteAllocation();
    return __libc_realloc (pointer, size);
}

void* memalign (size_t alignment, size_t size) noexcept
{
    noteAllocation();
    return __libc_memalign (alignment, size);
}

void* aligned_alloc (size_t alignment, size_t size) noexcept
{
    noteAllocation();
    return __libc_memalign (alignment, size);
}

int posix_memalign (void** result, size_t alignment, size_t size) noexcept
{
    noteAllocation();
    *result = __libc_memalign (alignment, size);
    return *result != nullptr ? 0 : ENOMEM;
}

void free (void* pointer) noexcept
{
    __libc_free (pointer);
}
}

void* operator new (std::size_t size)
{
    noteAllocation();
    if (void* pointer = __libc_malloc (size != 0 ? size : 1))
        return pointer;
    throw std::bad_alloc();
}

void* operator new[] (std::size_t size)
{
    return operator new (size);
}

void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    noteAllocation();
    return __libc_malloc (size != 0 ? size : 1);
}

void* operator new[] (std::size_t size, const std::nothrow_t& tag) noexcept
{
    return operator new (size, tag);
}

void operator delete (void* pointer) noexcept { __libc_free (pointer); }
void operator delete[] (void* pointer) noexcept { __libc_free (pointer); }
void operator delete (void* pointer, std::size_t) noexcept { __libc_free (pointer); }
void operator delete[] (void* pointer, std::size_t) noexcept { __libc_free (pointer); }
#endif

namespace
{
struct Hearing : MidiControl::Listener, Parameter::Listener
{
    void midiControllerReceived (MidiControl*) override { ++received; }
    void midiLearnStateChanged (MidiControl*) override { ++learnChanges; }
    void parameterChanged (Parameter*) override { ++parameterChanges; }
    int received = 0, learnChanges = 0, parameterChanges = 0;
};
} // namespace

TEST (MidiControlAllocation, ControllersOnTheAudioThreadAllocateNothing)
{
#if ! HALVENOR_COUNT_ALLOCATIONS
    GTEST_SKIP() << "the sanitizer owns the allocator";
#endif
    juce::ScopedJuceInitialiser_GUI gui;
    ParameterManager manager;
    manager.loadFromResource ("parameters.xml");
    MidiControl map (&manager);
    map.setApplicationName ("Halvenor");

    Hearing hearing;
    map.addListener (&hearing);
    auto* volume = manager.getParameterByName ("Output Volume");
    volume->addListener (&hearing);
    volume->addAsyncListener (&hearing);
    map.assign (7, volume, false);

    struct Case
    {
        const char* name;
        bool learn;
        int controller;
    };

    const Case cases[] = {
        { "assigned controller", false, 7 },
        { "learn mode, assigned controller", true, 7 },
        { "learn mode, free controller", true, 20 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        map.setLearnMode (c.learn);

        for (int round = 0; round < 8; ++round)
        {
            // The message thread has caught up: its queue holds nothing.
            dispatchPendingMessages();

            const auto message = juce::MidiMessage::controllerEvent (1 + round % 16, c.controller, round % 2 == 0 ? 10 : 100);
            allocationCount = 0;
            std::thread audio ([&] {
                countingAllocations = true;
                map.handleMidiMessage (message);
                countingAllocations = false;
            });
            audio.join();
            EXPECT_EQ (allocationCount.load(), 0) << "round " << round;
        }
    }

    EXPECT_EQ (map.getParameterForController (20), nullptr) << "learning never takes a controller without a control";
    EXPECT_EQ (hearing.parameterChanges, 16);

    // What was flagged reaches the listeners on the message thread.
    RelayedAsyncTrigger::postFlaggedUpdates();
    dispatchPendingMessages();
    EXPECT_GE (hearing.received, 1);
}
