#pragma once

// The body of every fuzz target, one function per reader of outside data.
// The libFuzzer executables call one each; the regression test replays the
// saved findings through the same functions in the ordinary build.

#include "FuzzHarness.h"

namespace fuzz
{
// The host chunk of the whole plug-in (setChunk with isPreset false): the
// blob reader, the plug-in state reader, and a save/load round trip that must
// give back the same state.
inline int chunkState (const uint8_t* data, size_t size)
{
    auto& product = Instance::get().product();

    // Every input starts from the state after start-up.
    static const auto baseline = product.createPluginStateXml();
    static const auto baselineFingerprint = stateFingerprint (product);
    static auto lastFingerprint = baselineFingerprint;
    static std::string lastChecked;
    if (lastFingerprint != baselineFingerprint)
        product.restorePluginState (*baseline);

    product.setStateInformation (data, (int) juce::jmin (size, (size_t) 0x7fffffff));
    expectValuesInRange ("a value out of range after reading a plug-in state", product);
    lastFingerprint = stateFingerprint (product);

    // The round trip depends on the state alone: once per distinct state.
    if (lastFingerprint != lastChecked)
    {
        juce::MemoryBlock saved, resaved;
        product.getStateInformation (saved);
        product.setStateInformation (saved.getData(), (int) saved.getSize());
        product.getStateInformation (resaved);
        expectSameBlob ("the saved plug-in state does not load back to the same state", saved, resaved);
        expectXmlCharacters ("the saved plug-in state is not valid XML", blobText (saved));
        lastFingerprint = lastChecked = stateFingerprint (product);
    }

    Instance::settle();
    return 0;
}

// The host chunk of one program (setChunk with isPreset true) into the
// current preset, and a save/load round trip that must give back the same
// program.
inline int programState (const uint8_t* data, size_t size)
{
    auto& product = Instance::get().product();

    // Every input starts from the current preset after start-up.
    static const auto baseline = product.createProgramStateXml();
    product.restoreProgramState (*baseline);

    product.setCurrentProgramStateInformation (data, (int) juce::jmin (size, (size_t) 0x7fffffff));
    expectValuesInRange ("a value out of range after reading a program", product);

    juce::MemoryBlock saved, resaved;
    product.getCurrentProgramStateInformation (saved);
    product.setCurrentProgramStateInformation (saved.getData(), (int) saved.getSize());
    product.getCurrentProgramStateInformation (resaved);
    expectSameBlob ("the saved program does not load back to the same program", saved, resaved);
    expectXmlCharacters ("the saved program is not valid XML", blobText (saved));

    Instance::settle();
    return 0;
}

// The user settings file beside the module, read as start-up reads it, and a
// save/load round trip that must write the same file again.
inline int settings (const uint8_t* data, size_t size)
{
    auto& instance = Instance::get();
    auto& product = instance.product();
    const auto file = instance.settingsFile();

    // Every input starts from the settings after start-up.
    static const auto baseline = product.createUserSettingsXml();
    product.restoreUserSettings (*baseline);

    writeFile (file, data, size);
    product.loadSettings();

    // A refused file is left alone on saving; the round trip starts without one.
    file.deleteFile();
    product.loadSettings();
    product.saveSettings();
    const auto saved = fileText (file);
    product.loadSettings();
    // Without a file the whole settings are written again, not only changes.
    file.deleteFile();
    product.saveSettings();
    expectSameText ("the saved settings do not load back to the same settings", saved, fileText (file));
    expectXmlCharacters ("the saved settings are not valid XML", saved);

    Instance::settle();
    return 0;
}

// A preset file loaded into the current preset, and a save/load round trip
// that must write the same file again.
inline int preset (const uint8_t* data, size_t size)
{
    auto& instance = Instance::get();
    auto& product = instance.product();
    static const auto input = instance.file ("input.hvprs");
    static const auto output = instance.file ("output.hvprs");

    // Every input starts from preset 0 as start-up left it.
    static const auto baseline = product.savePresetToXmlByIndex (0);
    product.selectPreset (0, false);
    product.loadPresetFromXmlByIndex (*baseline, 0);

    writeFile (input, data, size);
    product.loadPresetFile (input, 0);
    expectValuesInRange ("a value out of range after reading a preset file", product);

    product.savePresetFile (output, 0);
    const auto saved = fileText (output);
    product.loadPresetFile (output, 0);
    product.savePresetFile (output, 0);
    expectSameText ("the saved preset does not load back to the same preset", saved, fileText (output));
    expectXmlCharacters ("the saved preset is not valid XML", saved);

    Instance::settle();
    return 0;
}

// A bank file, and a save/load round trip that must write the same file
// again. A bank replaces every preset and group, so no reset is needed.
inline int bank (const uint8_t* data, size_t size)
{
    auto& instance = Instance::get();
    auto& product = instance.product();
    static const auto input = instance.file ("input.hvprsb");
    static const auto output = instance.file ("output.hvprsb");
    static std::string lastChecked;

    writeFile (input, data, size);
    product.loadBankFile (input);
    expectValuesInRange ("a value out of range after reading a bank file", product);

    // The round trip depends on the bank alone: once per distinct bank.
    if (auto fingerprint = bankFingerprint (product); fingerprint != lastChecked)
    {
        product.saveBankFile (output);
        const auto saved = fileText (output);
        product.loadBankFile (output);
        product.saveBankFile (output);
        expectSameText ("the saved bank does not load back to the same bank", saved, fileText (output));
        expectXmlCharacters ("the saved bank is not valid XML", saved);
        lastChecked = bankFingerprint (product);
    }

    Instance::settle();
    return 0;
}

// A MIDI controller map file, and a save/load round trip that must write the
// same file again.
inline int midiMap (const uint8_t* data, size_t size)
{
    auto& instance = Instance::get();
    auto& map = instance.product().getMidiControl();
    static const auto input = instance.file ("input.hvccmap");
    static const auto output = instance.file ("output.hvccmap");

    // Every input starts from an empty map, as start-up leaves it.
    map.clear();

    writeFile (input, data, size);
    map.loadFromFile (input);

    map.saveToFile (output);
    const auto saved = fileText (output);
    map.loadFromFile (output);
    map.saveToFile (output);
    expectSameText ("the saved map does not load back to the same map", saved, fileText (output));
    expectXmlCharacters ("the saved map is not valid XML", saved);

    Instance::settle();
    return 0;
}

/** The targets by name, as the corpus and findings folders are named. */
struct Target
{
    const char* name;
    int (*run) (const uint8_t* data, size_t size);
};

inline const Target targets[] = {
    { "chunk_state", chunkState },
    { "program_state", programState },
    { "settings", settings },
    { "preset", preset },
    { "bank", bank },
    { "midi_map", midiMap },
};
} // namespace fuzz
