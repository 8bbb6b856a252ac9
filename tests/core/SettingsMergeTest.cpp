// One instance's settings put into a settings document that others wrote.

#include "SettingsMerge.h"

#include <gtest/gtest.h>

namespace
{
// A failed parse is recorded as a test failure naming the text; the pointer is returned either
// way.
std::unique_ptr<juce::XmlElement> parse (const char* text)
{
    auto element = juce::parseXML (juce::String (text));
    EXPECT_NE (element, nullptr) << text;
    return element;
}

juce::String oneLine (const juce::XmlElement& element)
{
    // One line and no XML header, so a document compares as a plain string against the expected
    // text.
    return element.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
}

// An entry is a label, an element path from the root, and the attributes that are copied; here the
// path is PresetSettings and the attribute is storing.
const SettingsMerge::Entry storing { "storing", { "PresetSettings" }, { "storing" } };
// Two levels deep, with two attributes: default and file.
const SettingsMerge::Entry presets { "presets", { "ResourcesSettings", "Presets" }, { "default", "file" } };
// Same shape as presets, but at a path that some targets lack entirely.
const SettingsMerge::Entry map { "map", { "ResourcesSettings", "MidiCCMap" }, { "default", "file" } };
} // namespace

TEST (SettingsMergeTest, PutChangesOnlyTheEntryAndKeepsTheRestOfTheDocument)
{
    struct Case
    {
        const char* what;
        const SettingsMerge::Entry& entry;
        const char* target;
        const char* expected;
    };
    // One source document serves every case; its Presets element has no file attribute, which the
    // third case relies on.
    const char* source = R"(<UserSettings application="Halvenor"><ResourcesSettings><Presets default="factoryPresets"/>)"
                         R"(<MidiCCMap default="userDefinedMidiCCMap" file="/m.hvccmap"/></ResourcesSettings>)"
                         R"(<PresetSettings storing="onDemand" changing="normal"/></UserSettings>)";
    // Each case gives a target and the text expected after put, covering case-insensitive
    // matching, duplicate attributes, attributes the source lacks, repeated elements and missing
    // paths.
    const Case cases[] = {
        { "the other attribute of the element stays", storing,
          R"(<UserSettings application="Halvenor"><PresetSettings storing="automatic" changing="silent"/></UserSettings>)",
          R"(<UserSettings application="Halvenor"><PresetSettings storing="onDemand" changing="silent"/></UserSettings>)" },
        { "tag and attribute in another case keep their place and spelling", storing,
          R"(<UserSettings application="Halvenor"><presetsettings Storing="automatic" changing="silent"/></UserSettings>)",
          R"(<UserSettings application="Halvenor"><presetsettings Storing="onDemand" changing="silent"/></UserSettings>)" },
        { "a second spelling of the attribute goes", storing,
          R"(<UserSettings application="Halvenor"><PresetSettings storing="automatic" STORING="automatic"/></UserSettings>)",
          R"(<UserSettings application="Halvenor"><PresetSettings storing="onDemand"/></UserSettings>)" },
        { "an attribute the source lacks goes", presets,
          R"(<UserSettings application="Halvenor"><ResourcesSettings><Presets default="userDefinedPresets" file="/b.hvprsb"/>)"
          R"(<MidiCCMap default="noMapping"/></ResourcesSettings></UserSettings>)",
          R"(<UserSettings application="Halvenor"><ResourcesSettings><Presets default="factoryPresets"/>)"
          R"(<MidiCCMap default="noMapping"/></ResourcesSettings></UserSettings>)" },
        { "every repeated element is set", presets,
          R"(<UserSettings application="Halvenor"><ResourcesSettings><Presets default="clearPresets"/></ResourcesSettings>)"
          R"(<ResourcesSettings><Presets default="clearPresets"/></ResourcesSettings></UserSettings>)",
          R"(<UserSettings application="Halvenor"><ResourcesSettings><Presets default="factoryPresets"/></ResourcesSettings>)"
          R"(<ResourcesSettings><Presets default="factoryPresets"/></ResourcesSettings></UserSettings>)" },
        { "a missing path is made, unknown elements stay", map,
          R"(<UserSettings application="Halvenor"><Unknown a="1"/></UserSettings>)",
          R"(<UserSettings application="Halvenor"><Unknown a="1"/><ResourcesSettings>)"
          R"(<MidiCCMap default="userDefinedMidiCCMap" file="/m.hvccmap"/></ResourcesSettings></UserSettings>)" },
    };

    const auto from = parse (source);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto target = parse (c.target);
        // Copies only the entry's attributes from the source element into the matching element or
        // elements of the target.
        SettingsMerge::put (*target, *from, c.entry);
        EXPECT_EQ (oneLine (*target), c.expected);
    }

    // A setting the source does not hold leaves the target as it is.
    auto target = parse (R"(<UserSettings application="Halvenor"><PresetSettings storing="automatic"/></UserSettings>)");
    const auto before = oneLine (*target);
    // The empty source has no PresetSettings element, so put must leave the target's attribute as
    // it was.
    SettingsMerge::put (*target, *parse ("<UserSettings/>"), storing);
    EXPECT_EQ (oneLine (*target), before);
}

TEST (SettingsMergeTest, DiffersComparesOnlyTheEntrysAttributes)
{
    struct Case
    {
        const char* a;
        const char* b;
        bool differs;
    };
    // Only the entry's attributes count: a different changing value is ignored. An empty value
    // differs from a missing attribute, and an element without the attribute differs from a
    // missing element. Two documents that both lack the element are equal.
    const Case cases[] = {
        { R"(<U><PresetSettings storing="onDemand" changing="normal"/></U>)", R"(<U><PresetSettings storing="onDemand" changing="silent"/></U>)", false },
        { R"(<U><PresetSettings storing="onDemand"/></U>)", R"(<U><PresetSettings storing="automatic"/></U>)", true },
        { R"(<U><PresetSettings storing=""/></U>)", R"(<U><PresetSettings/></U>)", true },
        { R"(<U><PresetSettings/></U>)", R"(<U/>)", true },
        { R"(<U/>)", R"(<U/>)", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (SettingsMerge::differs (*parse (c.a), *parse (c.b), storing), c.differs) << c.a << " / " << c.b;
}
