// The host chunk of one program (setChunk with isPreset true) into the
// current preset, and a save/load round trip that must give back the same
// program.
#include "FuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& product = fuzz::Instance::get().product();

    // Every input starts from the current preset after start-up.
    static const auto baseline = product.createProgramStateXml();
    product.restoreProgramState (*baseline);

    product.setCurrentProgramStateInformation (data, (int) juce::jmin (size, (size_t) 0x7fffffff));

    juce::MemoryBlock saved, resaved;
    product.getCurrentProgramStateInformation (saved);
    product.setCurrentProgramStateInformation (saved.getData(), (int) saved.getSize());
    product.getCurrentProgramStateInformation (resaved);
    fuzz::expectSameBlob ("the saved program does not load back to the same program", saved, resaved);

    fuzz::Instance::settle();
    return 0;
}
