#pragma once

// Counts heap allocations made on a thread while it asks to. Link
// CountingAllocator.cpp into a test executable to replace the allocation
// functions there (the toolkit's containers call malloc and realloc directly,
// so those count as well as operator new).

#include <atomic>

#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
#define HALVENOR_COUNT_ALLOCATIONS 0 // the sanitizers own the allocator
#else
#define HALVENOR_COUNT_ALLOCATIONS 1
#endif

namespace allocationcount
{
/** Allocations counted so far, on every thread that counted. */
extern std::atomic<int> total;

/** Counts this thread's allocations while it lives. */
class Scope
{
public:
    Scope();
    ~Scope();
    Scope (const Scope&) = delete;
    Scope& operator= (const Scope&) = delete;
};
} // namespace allocationcount
