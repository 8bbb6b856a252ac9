#pragma once

#include <juce_graphics/juce_graphics.h>

// The vocabulary test skin: one element of every kind the skin language
// knows (toggle radio and drag groups, panels in panels, a room kept for
// the instrument controls), linked to the product's parameters and events,
// with its own strips. A test fixture, never embedded in the plug-in.
namespace VocabularyArt
{
/** The folder's files: skin.xml and its images. */
juce::StringArray fileNames();

/** Writes skin.xml and every image into the folder; false when a file
    cannot be written. */
bool writeSkin (const juce::File& folder);
} // namespace VocabularyArt
