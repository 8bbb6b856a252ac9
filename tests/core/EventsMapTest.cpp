/*
 * Checks a table that maps event ids to names. The built-in rows go in one by one through add, and
 * lookups run both ways. The first row to claim an id or a name keeps it. Display names come from
 * the stored names. Loading an XML table replaces the whole contents.
 */
#include "EventsMap.h"

#include <gtest/gtest.h>

namespace
{
// Builds the table through add for every test, so each test starts from the built-in rows, which
// the checks below find at ids 1000 to 1010.
EventsMap makeBuiltIns()
{
    EventsMap events;
    for (const auto& e : EventsMap::builtInEvents)
        events.add (e.id, e.name);
    return events;
}
} // namespace

TEST (EventsMap, BuiltInEvents)
{
    const auto events = makeBuiltIns();
    EXPECT_EQ (events.getName (1009), "Store current preset");
    EXPECT_EQ (events.getId ("Toggle Midi Learn"), 1010);
    // Name lookup is case-sensitive: a lowercase spelling of a built-in name finds nothing and
    // gives -1.
    EXPECT_EQ (events.getId ("toggle midi learn"), -1);
    EXPECT_EQ (events.getName (999), "");
    // Each built-in id maps to a name that maps back to the same id, so no two built-in ids share
    // a name.
    for (int id = 1000; id <= 1010; ++id)
        EXPECT_EQ (events.getId (events.getName (id)), id);
}

TEST (EventsMap, FirstPairWins)
{
    auto events = makeBuiltIns();
    // Id 1000 is taken and "About" is already a built-in name, so both adds return false. The
    // refused second add leaves no half entry: 2000 stays without a name.
    EXPECT_FALSE (events.add (1000, "Something new"));
    EXPECT_FALSE (events.add (2000, "About"));
    EXPECT_EQ (events.getName (2000), "");
    EXPECT_EQ (events.getId ("Something new"), -1);
    EXPECT_TRUE (events.add (2000, "Something new"));
    EXPECT_EQ (events.getId ("Something new"), 2000);
    EXPECT_EQ (events.getName (1000), "Options");
}

TEST (EventsMap, DisplayName)
{
    auto events = makeBuiltIns();
    // An event stored with an empty name has no display name, just like the unknown id 77.
    events.add (5, "");
    const struct
    {
        int id;
        const char* expected;
    } cases[] = { { 1010, "Toggle midi learn" }, { 1002, "Select next preset" }, { 1005, "Save preset" }, { 77, "" }, { 5, "" } };
    // "Toggle Midi Learn" at 1010 shows that the display name keeps the first word's capital and
    // lowers the rest.
    for (const auto& c : cases)
        EXPECT_EQ (events.getDisplayName (c.id), juce::String (c.expected)) << c.id;
}

TEST (EventsMap, LoadFromXml)
{
    EventsMap events;
    events.add (1, "Old");
    // A lowercase root, an EVENT tag and a NAME attribute are all accepted. The second row
    // claiming uid 1000 loses. A row without uid reads as id 0, the uid " 42 and more" reads as
    // 42, and rows under any other tag are skipped.
    const auto table = juce::parseXML (R"(<eventsmap>
        <event name="Options" uid="1000"/>
        <event name="Duplicate" uid="1000"/>
        <EVENT NAME="No uid"/>
        <event name="Numbered" uid=" 42 and more"/>
        <other name="Other" uid="7"/>
    </eventsmap>)");
    ASSERT_NE (table, nullptr);
    events.loadFromXml (*table);

    EXPECT_EQ (events.getName (1), "") << "cleared first";
    EXPECT_EQ (events.getName (1000), "Options");
    EXPECT_EQ (events.getId ("Duplicate"), -1);
    EXPECT_EQ (events.getId ("No uid"), 0);
    EXPECT_EQ (events.getId ("Numbered"), 42);
    EXPECT_EQ (events.getId ("Other"), -1);

    const auto foreign = juce::parseXML ("<Events><event name=\"A\" uid=\"3\"/></Events>");
    // A root of another name still clears the table first, and none of its rows are read.
    events.loadFromXml (*foreign);
    EXPECT_EQ (events.getName (1000), "") << "another root empties the table";
    EXPECT_EQ (events.getName (3), "");
}

TEST (EventsMap, MissingResourceChangesNothing)
{
    auto events = makeBuiltIns();
    // Whatever the resource lookup finds, the built-in row at 1000 must still be there afterwards.
    events.loadFromResource ("events.xml");
    EXPECT_EQ (events.getName (1000), "Options");
}
