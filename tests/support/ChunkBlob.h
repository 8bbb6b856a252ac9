#pragma once

// Host chunks built by hand, for feeding the state readers documents the
// plug-in itself would never write.

#include <juce_core/juce_core.h>

/** A chunk blob around any text, without parsing it first: "VC2!", the
    text's length, the text, then two zero bytes. */
inline juce::MemoryBlock chunkBlobOf (const juce::String& text)
{
    juce::MemoryBlock blob;
    juce::MemoryOutputStream out (blob, false);
    out.writeInt (0x21324356);
    out.writeInt ((int) text.getNumBytesAsUTF8());
    out << text;
    out.writeByte (0);
    out.writeByte (0);
    out.flush();
    return blob;
}
