#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

/** The parameter calls (automate, begin and end of an edit) that threads of
    the plug-in's own make, held until a host thread can take them: some hosts
    take them only on their own threads (Ardour starts its touch recording on
    the calling thread, and only its audio and GUI threads can do that).

    Producers are the plug-in's own threads; they take a mutex among
    themselves. The consumer is a host thread inside one of its calls (the
    audio thread at the start of a block); it takes no lock, never allocates
    and never waits: a second consumer meanwhile delivers nothing.

    Bounded. No end of an edit whose begin was queued is ever lost: each open
    edit keeps room for its end and its last value. When the queue is short
    of room, values wait beside it, only the latest kept per slot, and go in
    once there is room (flushHeldValues); an edit begun with no room left
    reaches the host as its final value alone. */
class HostCallQueue
{
public:
    enum class Kind : std::uint8_t
    {
        automate,
        beginEdit,
        endEdit
    };

    struct Call
    {
        Kind kind;
        int slot;
        float value;
    };

    /** Slots below numSlots are taken; others are ignored. */
    HostCallQueue (int numSlots, std::size_t capacity = 1024);

    // Producers.
    void automate (int slot, float value);
    void beginEdit (int slot);
    void endEdit (int slot);
    /** Queues the values that waited for room, as far as there is room now. */
    void flushHeldValues();
    /** Values wait for room: someone should call flushHeldValues later. */
    bool hasHeldValues() const noexcept { return numHeldValues.load (std::memory_order_acquire) > 0; }

    /** Any thread: an edit is queued whose end is not. */
    bool hasOpenEdits();

    /** Any thread: nothing queued (values held aside do not count). */
    bool isEmpty() const noexcept;

    /** Consumer: hands each call queued before this one began to deliver, in
        order. Returns at once, delivering nothing, while another thread
        delivers (also when deliver itself calls back into this). */
    template <typename Deliver>
    void deliver (Deliver&& deliverCall)
    {
        if (delivering.exchange (true, std::memory_order_acquire))
            return;
        auto read = readIndex.load (std::memory_order_relaxed);
        const auto end = writeIndex.load (std::memory_order_acquire);
        for (; read != end; ++read)
        {
            const Call call = calls[read % calls.size()];
            // Room is given back before the host sees the call: a host that
            // answers by moving a control of ours queues behind it.
            readIndex.store (read + 1, std::memory_order_release);
            deliverCall (call);
        }
        delivering.store (false, std::memory_order_release);
    }

    /** Consumer, for a host that processes no block: as deliver, but only up
        to the first edit whose end is not queued yet. An edit then reaches
        the host whole (begin, values, end) or not at all, so none stays open
        there while the host goes quiet; what follows waits for the next
        delivery, to keep the order. */
    template <typename Deliver>
    void deliverCompleteEdits (Deliver&& deliverCall)
    {
        if (delivering.exchange (true, std::memory_order_acquire))
            return;
        auto read = readIndex.load (std::memory_order_relaxed);
        const auto end = completeEditsEnd (read, writeIndex.load (std::memory_order_acquire));
        for (; read != end; ++read)
        {
            const Call call = calls[read % calls.size()];
            readIndex.store (read + 1, std::memory_order_release);
            deliverCall (call);
        }
        delivering.store (false, std::memory_order_release);
    }

    /** Any thread: how many calls have been taken so far; with queuedSoFar,
        tells whether what was queued by a moment has been delivered. */
    std::uint64_t takenSoFar() const noexcept { return readIndex.load (std::memory_order_acquire); }
    std::uint64_t queuedSoFar() const noexcept { return writeIndex.load (std::memory_order_acquire); }

private:
    struct SlotState
    {
        int queuedOpen = 0;     // begins queued whose ends are not
        int suppressedOpen = 0; // begins dropped for want of room
        bool holdsValue = false;
        float heldValue = 0.0f;
    };

    std::vector<Call> calls;
    std::atomic<std::uint64_t> writeIndex { 0 }, readIndex { 0 };
    std::atomic<bool> delivering { false };
    // The consumer's, while it delivers: begins seen and not yet ended, per slot.
    std::vector<int> openWhileScanning;

    std::mutex producerMutex;
    std::vector<SlotState> slots;  // under producerMutex
    std::size_t reservedRoom = 0;  // under producerMutex: two for each queued open edit
    std::atomic<int> numHeldValues { 0 };

    bool isSlot (int slot) const noexcept { return slot >= 0 && slot < (int) slots.size(); }
    std::size_t freeRoom() const noexcept;
    /** Consumer: the end of the longest run from read on in which every
        begin is followed by its end. */
    std::uint64_t completeEditsEnd (std::uint64_t read, std::uint64_t end) noexcept;
    void push (Kind kind, int slot, float value) noexcept;
    void flushHeldValuesLocked();
    void holdValue (SlotState& state, float value) noexcept;
};
