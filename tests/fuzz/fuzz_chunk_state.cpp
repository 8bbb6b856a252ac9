// The host chunk of the whole plug-in (setChunk with isPreset false): the
// blob reader, the plug-in state reader, and a save/load round trip that must
// give back the same state.
#include "FuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& product = fuzz::Instance::get().product();

    // Every input starts from the state after start-up.
    static const auto baseline = product.createPluginStateXml();
    static const auto baselineFingerprint = fuzz::stateFingerprint (product);
    static auto lastFingerprint = baselineFingerprint;
    static std::string lastChecked;
    if (lastFingerprint != baselineFingerprint)
        product.restorePluginState (*baseline);

    product.setStateInformation (data, (int) juce::jmin (size, (size_t) 0x7fffffff));
    lastFingerprint = fuzz::stateFingerprint (product);

    // The round trip depends on the state alone: once per distinct state.
    if (lastFingerprint != lastChecked)
    {
        juce::MemoryBlock saved, resaved;
        product.getStateInformation (saved);
        product.setStateInformation (saved.getData(), (int) saved.getSize());
        product.getStateInformation (resaved);
        fuzz::expectSameBlob ("the saved plug-in state does not load back to the same state", saved, resaved);
        lastFingerprint = lastChecked = fuzz::stateFingerprint (product);
    }

    fuzz::Instance::settle();
    return 0;
}
