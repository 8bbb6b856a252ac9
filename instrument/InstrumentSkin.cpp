/*
 * Small helpers the instrument controls share for reading skin attributes as flags and integers
 * and for telling black piano keys apart.
 */
#include "InstrumentSkin.h"

#include "MidiNoteNames.h"
#include "TextNumbers.h"
#include "XmlAttributes.h"

bool readsAsTrue (const juce::String& text)
{
    const auto first = text.trimStart()[0];
    return first == '1' || first == 't' || first == 'T' || first == 'y' || first == 'Y';
}

int readInteger (const juce::XmlElement& element, const char* name)
{
    return getLeadingInteger (getAttributeIgnoringCase (element, name));
}

int readInteger (const juce::XmlElement& element, const char* name, int defaultValue)
{
    // An attribute that is present but has no leading figures still gives 0, not the default.
    return hasAttributeIgnoringCase (element, name) ? readInteger (element, name) : defaultValue;
}

bool isSharp (int note)
{
    return note >= 0 && ! isWhiteKey (note);
}
