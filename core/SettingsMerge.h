#pragma once

#include <juce_core/juce_core.h>

/** Puts single settings of one instance into a user settings document that
    other instances may have written since, leaving theirs as they are. Tags
    and attribute names match without regard to ASCII case, as the readers
    match them. */
namespace SettingsMerge
{
/** One setting: the attributes that together make it, on the element at
    path (the tags below the root; none for the root itself). */
struct Entry
{
    juce::String name;
    juce::StringArray path;
    juce::StringArray attributes;
    /** An options page shows it, so it is read from the file again whenever one is shown. */
    bool shown = true;
};

/** Whether the document has the element the entry's attributes are on. */
bool has (const juce::XmlElement& document, const Entry& entry);

/** Whether the entry reads differently in two documents of the same writer. */
bool differs (const juce::XmlElement& a, const juce::XmlElement& b, const Entry& entry);

/** Gives every element at the entry's path in target the entry's attributes
    as source has them (an attribute source lacks is removed), making the
    path when target has none; everything else in target stays. Nothing when
    source has no element at the path. */
void put (juce::XmlElement& target, const juce::XmlElement& source, const Entry& entry);
} // namespace SettingsMerge
