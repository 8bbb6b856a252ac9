// A preset file loaded into the current preset, and a save/load round trip
// that must write the same file again.
#include "FuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& instance = fuzz::Instance::get();
    auto& product = instance.product();
    static const auto input = instance.file ("input.hvprs");
    static const auto output = instance.file ("output.hvprs");

    // Every input starts from preset 0 as start-up left it.
    static const auto baseline = product.savePresetToXmlByIndex (0);
    product.selectPreset (0, false);
    product.loadPresetFromXmlByIndex (*baseline, 0);

    fuzz::writeFile (input, data, size);
    product.loadPresetFile (input, 0);

    product.savePresetFile (output, 0);
    const auto saved = fuzz::fileText (output);
    product.loadPresetFile (output, 0);
    product.savePresetFile (output, 0);
    fuzz::expectSameText ("the saved preset does not load back to the same preset", saved, fuzz::fileText (output));

    fuzz::Instance::settle();
    return 0;
}
