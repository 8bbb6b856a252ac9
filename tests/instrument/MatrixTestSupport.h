/*
 * Text helpers and a recording listener let matrix tests compare what happened as plain strings.
 * describe turns a row into "source>destination:amount" with the amount at two decimals, a row
 * array into those texts joined by spaces, and an int array into its numbers joined by spaces.
 * RecordingMatrixListener appends one line to calls for each callback, each starting with its
 * name, so several listeners stay distinguishable in one comparison.
 */
#pragma once

// A listener that records what a modulation matrix tells it, and rows as
// short texts for comparisons.

#include "ParameterModulationMatrix.h"

#include <juce_core/juce_core.h>

inline juce::String describe (const ParameterModulationMatrix::Row& row)
{
    // For example, source 2, destination 5 and amount 0.5 give "2>5:0.50".
    return juce::String (row.source) + ">" + juce::String (row.destination) + ":" + juce::String (row.amount, 2);
}

inline juce::String describe (const juce::Array<ParameterModulationMatrix::Row>& rows)
{
    juce::StringArray texts;
    for (const auto& row : rows)
        texts.add (describe (row));
    return texts.joinIntoString (" ");
}

inline juce::String describe (const juce::Array<int>& numbers)
{
    juce::StringArray texts;
    for (const int number : numbers)
        texts.add (juce::String (number));
    return texts.joinIntoString (" ");
}

struct RecordingMatrixListener : public ParameterModulationMatrix::Listener
{
    // The name is glued straight onto each call, so a non-empty one should end in a space, as
    // "first ".
    explicit RecordingMatrixListener (juce::String nameToRecord = {}) : name (std::move (nameToRecord)) {}

    void rowAdded (ParameterModulationMatrix*, const ParameterModulationMatrix::Row& row) override
    {
        calls.add (name + "added " + describe (row));
    }
    void rowRemoved (ParameterModulationMatrix*, const ParameterModulationMatrix::Row& row) override
    {
        calls.add (name + "removed " + describe (row));
    }
    void rowChanged (ParameterModulationMatrix*, const ParameterModulationMatrix::Row& before,
                     const ParameterModulationMatrix::Row& after) override
    {
        calls.add (name + "changed " + describe (before) + " to " + describe (after));
    }
    void pitchScaleChanged (ParameterModulationMatrix*, int note) override
    {
        calls.add (name + "pitch " + juce::String (note));
    }
    // This callback names no row or note, so it records just "matrix".
    void matrixChanged() override { calls.add (name + "matrix"); }

    juce::String name;
    juce::StringArray calls;
};
