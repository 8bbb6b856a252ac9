#pragma once

#include <juce_core/juce_core.h>

// MIDI note numbers 0..127 as three-character names: letter, "-" (natural)
// or "#" (sharp), octave "0".."9" or "X" (notes 120..127). Note 60 is "C-5".
// Sharps only; flats are neither written nor read. Stateless, any thread.

/** Empty text outside 0..127. */
juce::String getMidiNoteName (int note);

/** The note of a name, limited to 127; -1 for a malformed name. */
int getMidiNoteNumber (const juce::String& name);

/** The letter of the note's semitone; empty for a negative note. */
juce::String getNoteLetter (int note);

/** "0".."9" or "X" for note / 12; empty for any other quotient. */
juce::String getOctaveText (int note);

/** False for a negative note. */
bool isWhiteKey (int note);

/** A black key of the piano; false for a negative note. */
bool isBlackKey (int note);

/** 0..6: the white key at or just below the note within its octave; 0 for a
    negative note. */
int getWhiteKeyIndex (int note);
