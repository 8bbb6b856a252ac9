#include "HostCallQueue.h"

#include <algorithm>

HostCallQueue::HostCallQueue (int numSlots, std::size_t capacity)
    : calls (std::max<std::size_t> (capacity, 8)),
      openWhileScanning ((std::size_t) std::max (0, numSlots)),
      slots ((std::size_t) std::max (0, numSlots))
{
}

std::uint64_t HostCallQueue::completeEditsEnd (std::uint64_t read, std::uint64_t end) noexcept
{
    auto completeEnd = read;
    int open = 0;
    for (auto index = read; index != end; ++index)
    {
        const auto& call = calls[index % calls.size()];
        auto& slotOpen = openWhileScanning[(size_t) call.slot];
        if (call.kind == Kind::beginEdit)
        {
            ++slotOpen;
            ++open;
        }
        // An end whose begin went earlier (the audio thread took it) closes
        // nothing here.
        else if (call.kind == Kind::endEdit && slotOpen > 0)
        {
            --slotOpen;
            --open;
        }
        if (open == 0)
            completeEnd = index + 1;
    }
    std::fill (openWhileScanning.begin(), openWhileScanning.end(), 0);
    return completeEnd;
}

bool HostCallQueue::isEmpty() const noexcept
{
    return readIndex.load (std::memory_order_acquire) == writeIndex.load (std::memory_order_acquire);
}

std::size_t HostCallQueue::freeRoom() const noexcept
{
    // The consumer only ever adds room: what is read here is at most what there is.
    const auto used = writeIndex.load (std::memory_order_relaxed) - readIndex.load (std::memory_order_acquire);
    return calls.size() - (std::size_t) used;
}

void HostCallQueue::push (Kind kind, int slot, float value) noexcept
{
    const auto write = writeIndex.load (std::memory_order_relaxed);
    calls[write % calls.size()] = { kind, slot, value };
    writeIndex.store (write + 1, std::memory_order_release);
}

void HostCallQueue::holdValue (SlotState& state, float value) noexcept
{
    if (! state.holdsValue)
        numHeldValues.fetch_add (1, std::memory_order_release);
    state.holdsValue = true;
    state.heldValue = value;
}

void HostCallQueue::flushHeldValuesLocked()
{
    if (numHeldValues.load (std::memory_order_relaxed) == 0)
        return;
    for (int slot = 0; slot < (int) slots.size(); ++slot)
    {
        auto& state = slots[(size_t) slot];
        if (! state.holdsValue)
            continue;
        if (freeRoom() <= reservedRoom)
            return;
        push (Kind::automate, slot, state.heldValue);
        state.holdsValue = false;
        numHeldValues.fetch_sub (1, std::memory_order_release);
    }
}

bool HostCallQueue::hasOpenEdits()
{
    const std::lock_guard<std::mutex> lock (producerMutex);
    return reservedRoom > 0;
}

void HostCallQueue::flushHeldValues()
{
    const std::lock_guard<std::mutex> lock (producerMutex);
    flushHeldValuesLocked();
}

void HostCallQueue::automate (int slot, float value)
{
    if (! isSlot (slot))
        return;
    const std::lock_guard<std::mutex> lock (producerMutex);
    flushHeldValuesLocked();
    auto& state = slots[(size_t) slot];
    // A value still held would otherwise come after this one.
    if (! state.holdsValue && freeRoom() > reservedRoom)
        push (Kind::automate, slot, value);
    else
        holdValue (state, value);
}

void HostCallQueue::beginEdit (int slot)
{
    if (! isSlot (slot))
        return;
    const std::lock_guard<std::mutex> lock (producerMutex);
    flushHeldValuesLocked();
    auto& state = slots[(size_t) slot];
    // The begin, and room kept for this edit's last value and its end.
    if (! state.holdsValue && freeRoom() >= reservedRoom + 3)
    {
        push (Kind::beginEdit, slot, 0.0f);
        ++state.queuedOpen;
        reservedRoom += 2;
    }
    else
    {
        ++state.suppressedOpen;
    }
}

void HostCallQueue::endEdit (int slot)
{
    if (! isSlot (slot))
        return;
    const std::lock_guard<std::mutex> lock (producerMutex);
    flushHeldValuesLocked();
    auto& state = slots[(size_t) slot];
    // The latest begun ends first; one the host never saw ends unseen, its
    // value following when there is room.
    if (state.suppressedOpen > 0)
    {
        --state.suppressedOpen;
        return;
    }
    if (state.queuedOpen > 0)
    {
        // Both go into the room kept for them.
        reservedRoom -= 2;
        --state.queuedOpen;
        if (state.holdsValue)
        {
            push (Kind::automate, slot, state.heldValue);
            state.holdsValue = false;
            numHeldValues.fetch_sub (1, std::memory_order_release);
        }
        push (Kind::endEdit, slot, 0.0f);
        return;
    }
    // An end with no begin before it: passed on as it came, room allowing.
    if (freeRoom() > reservedRoom)
        push (Kind::endEdit, slot, 0.0f);
}
