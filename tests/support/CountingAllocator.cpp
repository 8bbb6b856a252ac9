/*
 * Replaces the C and C++ allocation functions with versions that forward to glibc's `__libc_`
 * entry points and, while a Scope lives on the calling thread, add one to the shared atomic total
 * per call. Releases are never counted. With HALVENOR_COUNT_ALLOCATIONS at 0, only the counter and
 * Scope remain and nothing calls note.
 */
#include "CountingAllocator.h"

#include <cerrno>
#include <cstdlib>
#include <new>

namespace allocationcount
{
std::atomic<int> total { 0 };

namespace
{
// Per thread, so allocations on threads without a Scope leave the total alone.
thread_local bool counting = false;
} // namespace

Scope::Scope() { counting = true; }
// Scopes do not nest: the first one destroyed stops counting for any still alive on that thread.
Scope::~Scope() { counting = false; }

static void note()
{
    if (counting)
        ++total;
}
} // namespace allocationcount

#if HALVENOR_COUNT_ALLOCATIONS
extern "C"
{
void* __libc_malloc (size_t);
void* __libc_calloc (size_t, size_t);
void* __libc_realloc (void*, size_t);
void* __libc_memalign (size_t, size_t);
void __libc_free (void*);

void* malloc (size_t size) noexcept
{
    allocationcount::note();
    return __libc_malloc (size);
}

void* calloc (size_t count, size_t size) noexcept
{
    allocationcount::note();
    return __libc_calloc (count, size);
}

void* realloc (void* pointer, size_t size) noexcept
{
    allocationcount::note();
    return __libc_realloc (pointer, size);
}

void* memalign (size_t alignment, size_t size) noexcept
{
    allocationcount::note();
    return __libc_memalign (alignment, size);
}

void* aligned_alloc (size_t alignment, size_t size) noexcept
{
    allocationcount::note();
    return __libc_memalign (alignment, size);
}

int posix_memalign (void** result, size_t alignment, size_t size) noexcept
{
    allocationcount::note();
    *result = __libc_memalign (alignment, size);
    // Failure is reported as ENOMEM in the return value, as posix_memalign requires.
    return *result != nullptr ? 0 : ENOMEM;
}

void free (void* pointer) noexcept
{
    // Not counted: only acquisitions add to the total.
    __libc_free (pointer);
}
}

void* operator new (std::size_t size)
{
    allocationcount::note();
    // A zero size asks for one byte, so a usable non-null pointer comes back; a null result must
    // throw.
    if (void* pointer = __libc_malloc (size != 0 ? size : 1))
        return pointer;
    throw std::bad_alloc();
}

void* operator new[] (std::size_t size)
{
    // Forwards to the scalar form, which counts the call once.
    return operator new (size);
}

void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    allocationcount::note();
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
