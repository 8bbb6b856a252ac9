#pragma once

#include <juce_core/juce_core.h>

/** The vocabulary test skin (tests/fixtures/vocabulary) built through the
    control factory, its controls showing assorted values, on one sheet;
    false when the PNG cannot be written. Needs the GUI running and the
    framework's look and feel installed. */
bool writeVocabularySheet (const juce::File& output);
