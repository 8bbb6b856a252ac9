// A MIDI controller map file, and a save/load round trip that must write the
// same file again.
#include "FuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& instance = fuzz::Instance::get();
    auto& map = instance.product().getMidiControl();
    static const auto input = instance.file ("input.hvccmap");
    static const auto output = instance.file ("output.hvccmap");

    // Every input starts from an empty map, as start-up leaves it.
    map.clear();

    fuzz::writeFile (input, data, size);
    map.loadFromFile (input);

    map.saveToFile (output);
    const auto saved = fuzz::fileText (output);
    map.loadFromFile (output);
    map.saveToFile (output);
    fuzz::expectSameText ("the saved map does not load back to the same map", saved, fuzz::fileText (output));

    fuzz::Instance::settle();
    return 0;
}
