#pragma once

#include <juce_core/juce_core.h>

/** A document kind of the option pages: its extension (".hvccmap") and the
    patterns its open dialogs show. */
struct FileType
{
    juce::String extension;
    juce::String filePatterns;

    /** "*" + extension. */
    juce::String getWildcard() const { return "*" + extension; }
};
