/*
 * Converts between MIDI note numbers and their three-character names, and answers piano-key
 * questions, all through one twelve-entry semitone table indexed by note % 12, with the octave
 * taken as note / 12.
 */
#include "MidiNoteNames.h"

namespace
{
constexpr int semitonesPerOctave = 12;
constexpr int numNotes = 128;

struct Semitone
{
    char letter;
    bool white;
    int whiteKeyIndex;
};

// Each sharp shares the letter and white-key index of the natural below it, so the naming and
// key-layout functions need no other case.
constexpr Semitone semitones[semitonesPerOctave] = {
    { 'C', true, 0 }, { 'C', false, 0 }, { 'D', true, 1 }, { 'D', false, 1 },
    { 'E', true, 2 }, { 'F', true, 3 },  { 'F', false, 3 }, { 'G', true, 4 },
    { 'G', false, 4 }, { 'A', true, 5 }, { 'A', false, 5 }, { 'B', true, 6 },
};
} // namespace

juce::String getMidiNoteName (int note)
{
    // The unsigned compare rejects negative notes and notes from 128 up in one test.
    if ((unsigned int) note >= (unsigned int) numNotes)
        return {};
    // For example 61 gives C, "#" and octave 5, so "C#5".
    return getNoteLetter (note) + (isWhiteKey (note) ? "-" : "#") + getOctaveText (note);
}

int getMidiNoteNumber (const juce::String& name)
{
    if (name.length() != 3)
        return -1;

    const juce::juce_wchar letter = name[0];
    const juce::juce_wchar sign = name[1];
    const juce::juce_wchar octaveChar = name[2];
    if (sign != '-' && sign != '#')
        return -1;

    int semitone = 0;
    switch (letter)
    {
        case 'C': semitone = 0; break;
        case 'D': semitone = 2; break;
        case 'E': semitone = 4; break;
        case 'F': semitone = 5; break;
        case 'G': semitone = 7; break;
        case 'A': semitone = 9; break;
        case 'B': semitone = 11; break;
        default: return -1;
    }
    // E and B have no sharp of their own; the sign is ignored for them.
    if (sign == '#' && letter != 'E' && letter != 'B')
        ++semitone;

    int octave = 0;
    if (octaveChar >= '0' && octaveChar <= '9')
        octave = (int) (octaveChar - '0');
    else if (octaveChar == 'X')
        octave = 10;
    else
        return -1;

    // Octave X reaches past 127, for example "B-X" is 11 + 120 = 131, so the result is capped at
    // 127.
    return juce::jmin (numNotes - 1, semitone + semitonesPerOctave * octave);
}

juce::String getNoteLetter (int note)
{
    if (note < 0)
        return {};
    return juce::String::charToString (semitones[note % semitonesPerOctave].letter);
}

juce::String getOctaveText (int note)
{
    // Notes 120 to 131 give octave 10, written X.
    const int octave = note / semitonesPerOctave;
    if (octave >= 0 && octave <= 9)
        return juce::String::charToString ((juce::juce_wchar) ('0' + octave));
    if (octave == 10)
        return "X";
    return {};
}

bool isWhiteKey (int note)
{
    return note >= 0 && semitones[note % semitonesPerOctave].white;
}

bool isBlackKey (int note)
{
    return note >= 0 && ! isWhiteKey (note);
}

int getWhiteKeyIndex (int note)
{
    return note < 0 ? 0 : semitones[note % semitonesPerOctave].whiteKeyIndex;
}
