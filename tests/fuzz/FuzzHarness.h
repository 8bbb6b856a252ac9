#pragma once

// The shared part of the fuzz targets: one product instance per process, set
// up and initialised like the start-up does it, with its settings file in a
// folder of its own; helpers to hand it documents and to check round trips.

#include "Halvenor.h"
#include "MessageLoop.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace fuzz
{
/** Stops the run with a message libFuzzer reports as a crash on this input;
    the regression test's build throws it instead. */
[[noreturn]] inline void fail (const char* what, const juce::String& detail)
{
#ifdef HALVENOR_FUZZ_REPLAY
    throw std::runtime_error (std::string (what) + "\n" + detail.toStdString());
#else
    std::fprintf (stderr, "\n*** %s\n%s\n", what, detail.toRawUTF8());
    std::fflush (stderr);
    std::abort();
#endif
}

/** Where two texts first differ, with a little context from each. */
inline juce::String describeDifference (const juce::String& before, const juce::String& after)
{
    int i = 0;
    while (i < before.length() && i < after.length() && before[i] == after[i])
        ++i;

    const int from = juce::jmax (0, i - 60);
    return "first difference at character " + juce::String (i) + "\n  saved:    ..."
         + before.substring (from, i + 60) + "\n  reloaded: ..." + after.substring (from, i + 60);
}

/** Fails unless a save after loading what was saved gives the same text. */
inline void expectSameText (const char* what, const juce::String& saved, const juce::String& resaved)
{
    if (saved != resaved)
        fail (what, describeDifference (saved, resaved));
}

/** Fails unless every character of a saved document, and every character
    reference in it, is one XML allows (another reader would refuse it). */
inline void expectXmlCharacters (const char* what, const juce::String& text)
{
    const auto allowed = [] (juce::juce_wchar c)
    {
        return c == 0x9 || c == 0xa || c == 0xd || (c >= 0x20 && c <= 0xd7ff) || (c >= 0xe000 && c <= 0xfffd)
            || (c >= 0x10000 && c <= 0x10ffff);
    };

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto start = p;
        auto c = p.getAndAdvance();

        if (c == '&' && *p == '#')
        {
            auto q = p + 1;
            const bool hex = (*q == 'x');
            if (hex)
                ++q;
            juce::int64 value = 0;
            for (; ! q.isEmpty() && *q != ';' && value <= 0x10ffff; ++q)
                value = value * (hex ? 16 : 10) + juce::CharacterFunctions::getHexDigitValue (*q);
            c = (juce::juce_wchar) juce::jmin (value, (juce::int64) 0x110000);
        }

        if (! allowed (c))
            fail (what, "character " + juce::String::toHexString ((int) c) + " at: "
                            + juce::String (start, juce::jmin ((size_t) 40, start.lengthUpTo ((size_t) 40))));
    }
}

/** Fails unless every preset value and every parameter's normalised value is
    a finite number from 0 to 1, whatever document was read. */
inline void expectValuesInRange (const char* what, BasePluginOldStyle& product)
{
    const auto check = [what] (float value, const juce::String& where)
    {
        if (! (value >= 0.0f && value <= 1.0f))
            fail (what, where + " holds " + juce::String (value, 9));
    };

    for (int i = 0; i < product.getNumPresets(); ++i)
        if (const auto* preset = product.getPreset (i))
            for (int id = 0; id < preset->numValues; ++id)
                check (preset->getValue (id), "preset " + juce::String (i) + " value " + juce::String (id));

    auto& manager = product.getParameterManager();
    for (int id = 0; id < product.numStateParameters; ++id)
        check (manager.getNormalisedValue (id), "parameter " + juce::String (id));
}

inline juce::String blobText (const juce::MemoryBlock& blob)
{
    // The XML after the 8-byte header, without the two closing zero bytes.
    if (blob.getSize() < 10)
        return "(blob of " + juce::String ((int) blob.getSize()) + " bytes)";
    return juce::String::fromUTF8 (static_cast<const char*> (blob.getData()) + 8, (int) blob.getSize() - 10);
}

inline void expectSameBlob (const char* what, const juce::MemoryBlock& saved, const juce::MemoryBlock& resaved)
{
    if (saved != resaved)
        fail (what, describeDifference (blobText (saved), blobText (resaved)));
}

inline juce::String fileText (const juce::File& file) { return file.loadFileAsString(); }

/** Replaces file with exactly these bytes. */
inline void writeFile (const juce::File& file, const uint8_t* data, size_t size)
{
    juce::FileOutputStream out (file);
    if (! out.openedOk())
        fail ("cannot open the fuzz input file", file.getFullPathName());
    out.setPosition (0);
    out.truncate();
    out.write (data, size);
}

/** Appends the exact bits of a value. */
inline void addBits (std::string& out, float value)
{
    char bytes[sizeof (float)];
    std::memcpy (bytes, &value, sizeof (float));
    out.append (bytes, sizeof (float));
}

inline void addText (std::string& out, const juce::String& text)
{
    out.append (text.toStdString());
    out.push_back ('\0');
}

/** Everything a saved bank holds, read through the bank's own accessors:
    equal fingerprints save to the same text. Far cheaper than saving 128
    presets, so the targets run the round trip only for inputs that changed
    what it depends on. */
inline std::string bankFingerprint (const BasePluginOldStyle& product)
{
    std::string out;
    addText (out, product.getBankName());
    for (int g = 0; g < product.getNumGroups(); ++g)
    {
        addText (out, product.getGroupName (g));
        addText (out, juce::String (product.getNumPresetsInGroup (g)));
    }
    for (int i = 0; i < product.getNumPresets(); ++i)
    {
        addText (out, product.getPresetName (i));
        if (const auto* preset = product.getPreset (i))
            for (int id = 0; id < preset->numValues; ++id)
                addBits (out, preset->getValue (id));
    }
    return out;
}

/** The same for the whole plug-in state: quality, parameters, bank, current
    preset and MIDI map. */
inline std::string stateFingerprint (Halvenor& product)
{
    auto out = bankFingerprint (product);
    addText (out, juce::String (product.getQualityIndex()) + " " + juce::String (product.getCurrentPreset()));
    auto& manager = product.getParameterManager();
    for (int id = 0; id < product.numStateParameters; ++id)
        addBits (out, manager.getValue (id));
    addText (out, product.getMidiControl().createXml()->toString());
    return out;
}

/** The process's product; made on first use and kept to the end (it is
    reachable, so the leak checker leaves it alone). */
class Instance
{
public:
    static Instance& get()
    {
        static Instance* instance = new Instance();
        return *instance;
    }

    Halvenor& product() { return *processor; }
    /** A file in the instance's folder, for documents handed over as files. */
    juce::File file (const juce::String& name) const { return folder.getChildFile (name); }
    juce::File settingsFile() { return processor->getSettingsFile(); }

    /** Runs the asynchronous notifications the inputs posted, as the host's
        idle calls would. */
    static void settle() { dispatchPendingMessages(); }

private:
    Instance()
    {
        gui = new juce::ScopedJuceInitialiser_GUI();
        folder = juce::File::createTempFile ("halvenor-fuzz");
        folder.createDirectory();
        processor = Halvenor::createProcessor();
        if (processor == nullptr)
            fail ("no product", {});
        processor->setUp (folder);
        processor->initialise();
        settle();
        // Process exit leaves the product alive; only its folder goes.
        static juce::File toDelete;
        toDelete = folder;
        std::atexit ([] { toDelete.deleteRecursively(); });
    }

    juce::ScopedJuceInitialiser_GUI* gui = nullptr;
    juce::File folder;
    Halvenor* processor = nullptr;
};
} // namespace fuzz
