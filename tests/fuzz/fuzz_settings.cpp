// The user settings file beside the module, read as start-up reads it, and a
// save/load round trip that must write the same file again.
#include "FuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& instance = fuzz::Instance::get();
    auto& product = instance.product();
    const auto file = instance.settingsFile();

    // Every input starts from the settings after start-up.
    static const auto baseline = product.createUserSettingsXml();
    product.restoreUserSettings (*baseline);

    fuzz::writeFile (file, data, size);
    product.loadSettings();

    product.saveSettings();
    const auto saved = fuzz::fileText (file);
    product.loadSettings();
    product.saveSettings();
    fuzz::expectSameText ("the saved settings do not load back to the same settings", saved, fuzz::fileText (file));

    fuzz::Instance::settle();
    return 0;
}
