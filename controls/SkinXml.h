#pragma once

#include "XmlAttributes.h"

#include <juce_core/juce_core.h>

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
