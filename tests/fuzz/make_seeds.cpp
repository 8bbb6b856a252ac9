// Writes the seed documents of every fuzz target from a real instance:
//   fuzz_make_seeds <corpus folder> <resources folder>
// Small variants are the same documents with parts left out.
#include "FuzzHarness.h"

#include <iostream>

namespace
{
juce::File corpus;

juce::File seed (const juce::String& target, const juce::String& name)
{
    auto folder = corpus.getChildFile (target);
    folder.createDirectory();
    return folder.getChildFile (name);
}

void writeBlob (const juce::String& target, const juce::String& name, const juce::MemoryBlock& blob)
{
    seed (target, name).replaceWithData (blob.getData(), blob.getSize());
}

void writeChunk (const juce::String& target, const juce::String& name, const juce::XmlElement& element)
{
    juce::MemoryBlock blob;
    BasePlugin::writeStateBlob (element, blob);
    writeBlob (target, name, blob);
}

/** A bank element cut down to its first group's first two presets. */
void trimBank (juce::XmlElement& bank)
{
    while (bank.getNumChildElements() > 1)
        bank.removeChildElement (bank.getChildElement (1), true);
    if (auto* group = bank.getChildElement (0))
        while (group->getNumChildElements() > 2)
            group->removeChildElement (group->getChildElement (2), true);
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: fuzz_make_seeds <corpus folder> <resources folder>\n";
        return 2;
    }
    corpus = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    const auto resources = juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]);

    auto& instance = fuzz::Instance::get();
    auto& product = instance.product();
    auto& manager = product.getParameterManager();
    auto& map = product.getMidiControl();

    map.assign (7, manager.getParameterByName ("Output Volume"), false);
    map.assign (1, manager.getParameterByName ("Modulation"), false);
    product.selectPreset (3, false);
    product.applyCurrentPreset();

    // Plug-in state, cut down (the whole of it, 128 presets, is over 100 kB).
    juce::MemoryBlock blob;
    auto state = product.createPluginStateXml();
    if (auto* presetsState = state->getChildByName ("PresetsState"))
    {
        if (auto* bank = presetsState->getChildByName ("PresetBank"))
            trimBank (*bank);
        BasePlugin::writeStateBlob (*state, blob);
        writeBlob ("chunk_state", "small-bank.chunk", blob);

        // The same with a length field past the blob's end: the reader takes the bytes present.
        const juce::uint32 longLength = 0x7fffffff;
        blob.copyFrom (&longLength, 4, 4);
        blob.setSize (blob.getSize() - 2);
        writeBlob ("chunk_state", "long-length.chunk", blob);

        state->removeChildElement (presetsState, true);
    }
    writeChunk ("chunk_state", "no-presets.chunk", *state);

    // Program state.
    product.getCurrentProgramStateInformation (blob);
    writeBlob ("program_state", "saved.chunk", blob);

    // Settings: as start-up writes them, and with every choice away from its default.
    product.saveSettings();
    instance.settingsFile().copyFileTo (seed ("settings", "default.ini"));
    product.defaultPresetsMode = BasePluginOldStyle::userDefinedPresetsMode;
    product.setUserPresetsFile ("/home/user/presets/mine.hvprsb");
    product.storingMode = BasePluginOldStyle::automaticStoring;
    product.changingMode = BasePluginOldStyle::silentChanging;
    product.defaultQuality = 2;
    product.setRecentlyUsedDirectory ("/tmp");
    map.setUseDefaultMapFile (true);
    map.setDefaultMapFile ("/home/user/maps/mine.hvccmap");
    product.saveSettings();
    instance.settingsFile().copyFileTo (seed ("settings", "choices.ini"));

    // Preset and bank files: the embedded defaults and saved ones.
    resources.getChildFile ("default.hvprs").copyFileTo (seed ("preset", "default.hvprs"));
    product.savePresetFile (seed ("preset", "saved.hvprs"), 3);
    resources.getChildFile ("default.hvprsb").copyFileTo (seed ("bank", "default.hvprsb"));
    if (auto bank = juce::parseXML (resources.getChildFile ("default.hvprsb")))
    {
        trimBank (*bank);
        bank->writeTo (seed ("bank", "small.hvprsb"));
    }

    // MIDI controller map.
    map.saveToFile (seed ("midi_map", "saved.hvccmap"));

    std::cout << "seeds written to " << corpus.getFullPathName() << "\n";
    return 0;
}
