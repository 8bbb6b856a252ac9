#pragma once

#include "TextNumbers.h"
#include "XmlAttributes.h"

#include <juce_core/juce_core.h>

#include <optional>

// Skin elements and attributes are matched without regard to ASCII case;
// values are compared as written unless a control says otherwise.

/** The first child element with that tag, any case; null when none. */
inline const juce::XmlElement* findSkinChild (const juce::XmlElement& element, juce::StringRef tag)
{
    for (auto* child : element.getChildIterator())
        if (child->getTagName().equalsIgnoreCase (tag))
            return child;
    return nullptr;
}

/** Whether the element's tag is that name, any case. */
inline bool hasSkinTag (const juce::XmlElement& element, juce::StringRef tag)
{
    return element.getTagName().equalsIgnoreCase (tag);
}

/** The value of the first attribute of that name, any case; defaultValue
    when the element has none (an empty value is a value). */
inline juce::String getSkinAttribute (const juce::XmlElement& element, const juce::String& name,
                                      const juce::String& defaultValue = {})
{
    return hasAttributeIgnoringCase (element, name) ? getAttributeIgnoringCase (element, name) : defaultValue;
}

/** True when the text, leading blanks skipped, starts with 1, t, T, y or Y. */
inline bool readsAsTrue (const juce::String& text)
{
    const auto first = text.trimStart()[0];
    return first == '1' || first == 't' || first == 'T' || first == 'y' || first == 'Y';
}

/** The attribute (any case) as an integer: its leading figures, 0 for text
    without any and for a missing attribute. */
inline int readInteger (const juce::XmlElement& element, const char* name)
{
    return getLeadingInteger (getAttributeIgnoringCase (element, name));
}

/** The same, with defaultValue for a missing attribute. */
inline int readInteger (const juce::XmlElement& element, const char* name, int defaultValue)
{
    return hasAttributeIgnoringCase (element, name) ? readInteger (element, name) : defaultValue;
}

/** A button's "clickEvent": true for "onPress" (it acts when pressed), false
    for "onRelease", nothing for any other value or none. */
inline std::optional<bool> readClickOnPress (const juce::XmlElement& element)
{
    const auto clickEvent = getAttributeIgnoringCase (element, "clickEvent");
    if (clickEvent == "onPress")
        return true;
    if (clickEvent == "onRelease")
        return false;
    return std::nullopt;
}
