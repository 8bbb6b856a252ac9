/*
 * Checks the conversion between MIDI note numbers and names made of a letter, "-" or "#", and an
 * octave digit, with X for octave 10. Note 60 is C-5, and the octave is the note divided by 12.
 * Also checks the white and black key helpers, the letter text and the octave text.
 */
#include "MidiNoteNames.h"

#include <gtest/gtest.h>

TEST (MidiNoteNames, NamesOfNotes)
{
    const struct
    {
        int note;
        const char* name;
    } cases[] = {
        { 0, "C-0" }, { 59, "B-4" }, { 60, "C-5" }, { 61, "C#5" }, { 69, "A-5" }, { 70, "A#5" },
        { 119, "B-9" }, { 120, "C-X" }, { 127, "G-X" }, { 128, "" }, { -1, "" }, { -12, "" },
    };
    // 128 and any negative number lie out of range and have no name.
    for (const auto& c : cases)
        EXPECT_EQ (getMidiNoteName (c.note), juce::String (c.name)) << c.note;
}

TEST (MidiNoteNames, NumbersOfNames)
{
    const struct
    {
        const char* name;
        int note;
    } cases[] = {
        { "C-5", 60 }, { "A#X", 127 }, { "G#X", 127 }, { "E#4", 52 }, { "B#2", 35 }, { "C-0", 0 },
        { "c-5", -1 }, { "C-x", -1 }, { "C5", -1 }, { "C-10", -1 }, { "Cb5", -1 }, { "H-5", -1 },
        { "", -1 }, { "C 5", -1 },
    };
    // E#4 and B#2 read as E-4 (52) and B-2 (35). A#X and G#X, whose numbers would pass 127, come
    // back as 127. Refused: lowercase letters or x, a missing or spaced separator, two-digit
    // octaves, flats and H.
    for (const auto& c : cases)
        EXPECT_EQ (getMidiNoteNumber (c.name), c.note) << c.name;
}

TEST (MidiNoteNames, NameAndNumberRoundTrip)
{
    // Every note from 0 to 127 must survive name-then-number unchanged.
    for (int note = 0; note < 128; ++note)
        EXPECT_EQ (getMidiNoteNumber (getMidiNoteName (note)), note) << note;
}

TEST (MidiNoteNames, KeysLettersAndOctaves)
{
    const bool white[12] = { true, false, true, false, true, true, false, true, false, true, false, true };
    // Each black key shares the index of the white key below it, so C# is 0 like C and B is 6.
    const int whiteIndex[12] = { 0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6 };
    for (int note = 0; note < 128; ++note)
    {
        EXPECT_EQ (isWhiteKey (note), white[note % 12]) << note;
        EXPECT_EQ (isBlackKey (note), ! white[note % 12]) << note;
        EXPECT_EQ (getWhiteKeyIndex (note), whiteIndex[note % 12]) << note;
    }
    EXPECT_EQ (getWhiteKeyIndex (61), 0);
    EXPECT_EQ (getWhiteKeyIndex (71), 6);
    EXPECT_FALSE (isWhiteKey (66));
    // A negative note is neither white nor black and gets white index 0.
    EXPECT_FALSE (isWhiteKey (-2));
    EXPECT_FALSE (isBlackKey (-2));
    EXPECT_EQ (getWhiteKeyIndex (-2), 0);

    EXPECT_EQ (getNoteLetter (66), "F");
    EXPECT_EQ (getNoteLetter (-1), "");
    EXPECT_EQ (getOctaveText (60), "5");
    EXPECT_EQ (getOctaveText (127), "X");
    // 132 lies past octave X, so it has no octave text.
    EXPECT_EQ (getOctaveText (132), "");
}
