#pragma once

// Tests of windows and editors wait for what they then assert: a height, a
// parameter's value, a picture that differs from the one before. The X
// server, the plug-in's message thread and the host's GUI thread each take
// their own time, far more of it on a loaded machine or under a sanitizer,
// so every such wait shares one generous deadline, and one that runs out
// says what it waited for and what it saw last.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace waitfor
{
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
constexpr bool sanitized = true;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer) || __has_feature(address_sanitizer)
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif
#else
constexpr bool sanitized = false;
#endif

/** The deadline of every wait: a condition that has not come by then will not. */
constexpr std::chrono::seconds deadline { sanitized ? 120 : 30 };

/** Reads, and runs step between reads, until accept (the value read) holds
    or the deadline has passed. The failure names what was awaited and the
    value read last. */
template <typename Read, typename Accept, typename Step>
::testing::AssertionResult until (const std::string& awaited, Read&& read, Accept&& accept, Step&& step)
{
    const auto end = std::chrono::steady_clock::now() + deadline;
    for (;;)
    {
        const bool late = std::chrono::steady_clock::now() > end;
        const auto seen = read();
        if (accept (seen))
            return ::testing::AssertionSuccess();
        if (late)
            return ::testing::AssertionFailure() << "waited " << deadline.count() << " s for " << awaited << "; saw "
                                                 << ::testing::PrintToString (seen);
        step();
    }
}

/** Until read() equals expected. */
template <typename Read, typename Expected, typename Step>
::testing::AssertionResult untilEqual (const std::string& awaited, Read&& read, const Expected& expected, Step&& step)
{
    return until (awaited + " to be " + ::testing::PrintToString (expected), read,
                  [&] (const auto& value) { return value == expected; }, step);
}

/** Until the condition holds; seen() describes what there was instead. */
template <typename Condition, typename Seen, typename Step>
::testing::AssertionResult untilTrue (const std::string& awaited, Condition&& condition, Seen&& seen, Step&& step)
{
    const auto end = std::chrono::steady_clock::now() + deadline;
    for (;;)
    {
        const bool late = std::chrono::steady_clock::now() > end;
        if (condition())
            return ::testing::AssertionSuccess();
        if (late)
            return ::testing::AssertionFailure() << "waited " << deadline.count() << " s for " << awaited << "; saw " << seen();
        step();
    }
}
} // namespace waitfor
