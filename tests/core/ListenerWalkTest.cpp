// Listeners are called from the last to the first; one may remove itself or
// others while being called, or end the walk by deleting the list's owner.

#include "ListenerWalk.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
// One entry in the walked list: its id is what the walk records, and onCall, when set, lets it
// change the list while it is being called.
struct Listener
{
    int id;
    std::function<void()> onCall;
};

// One scenario: the listener at index caller runs action on the shared list, and the ids in called
// order must then equal expected. A caller of -1 means nobody acts.
struct WalkCase
{
    const char* name;
    // What listener `caller` does to the list of five when called.
    int caller;
    std::function<void (juce::Array<Listener*>&, std::vector<Listener>&)> action;
    std::vector<int> expected;
};
} // namespace

TEST (ListenerWalk, LastToFirstWhileTheListChanges)
{
    // Traced on the list 0..4: removing entries 1 to 4 while 2 runs leaves only 0, so 1 is
    // skipped. Removing 2 to 4 leaves 0 and 1, and both are still called. Listener 5, added during
    // the walk, is never called.
    const std::vector<WalkCase> cases {
        { "unchanged", -1, {}, { 4, 3, 2, 1, 0 } },
        { "removes itself", 3, [] (auto& list, auto& all) { list.removeFirstMatchingValue (&all[3]); }, { 4, 3, 2, 1, 0 } },
        { "removes one already called", 3, [] (auto& list, auto& all) { list.removeFirstMatchingValue (&all[4]); },
          { 4, 3, 2, 1, 0 } },
        { "removes itself and those after it", 2,
          [] (auto& list, auto&) { list.removeRange (2, 3); }, { 4, 3, 2, 1, 0 } },
        { "removes those already called and the next", 2,
          [] (auto& list, auto&) { list.removeRange (1, 4); }, { 4, 3, 2, 0 } },
        { "clears the list", 4, [] (auto& list, auto&) { list.clear(); }, { 4 } },
        { "adds one at the end", 2, [] (auto& list, auto& all) { list.add (&all[5]); }, { 4, 3, 2, 1, 0 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        std::vector<Listener> all;
        // All six entries are pushed before any address is taken, because growing the vector
        // afterwards could move them and leave the list pointing at stale entries.
        for (int id = 0; id < 6; ++id)
            all.push_back ({ id, {} });
        juce::Array<Listener*> list;
        for (int id = 0; id < 5; ++id)
            list.add (&all[(size_t) id]);
        if (c.caller >= 0)
            all[(size_t) c.caller].onCall = [&] { c.action (list, all); };

        std::vector<int> called;
        callLastToFirst (list, [&called] (Listener& l)
        {
            called.push_back (l.id);
            if (l.onCall)
                l.onCall();
        });
        EXPECT_EQ (called, c.expected);
    }
}

TEST (ListenerWalk, StopsOnceTheOwnerIsGone)
{
    std::vector<Listener> all { { 0, {} }, { 1, {} }, { 2, {} } };
    auto list = std::make_unique<juce::Array<Listener*>>();
    for (auto& l : all)
        list->add (&l);

    bool ownerThere = true;
    std::vector<int> called;
    // The reference is taken before the walk, so the walk still has the array after list.reset
    // deletes it. The predicate turning false must end the walk after listener 1, so listener 0 is
    // never called.
    auto& walked = *list;
    callLastToFirstWhile ([&ownerThere] { return ownerThere; }, walked, [&] (Listener& l)
    {
        called.push_back (l.id);
        if (l.id == 1)
        {
            list.reset();
            ownerThere = false;
        }
    });
    EXPECT_EQ (called, (std::vector<int> { 2, 1 }));
}
