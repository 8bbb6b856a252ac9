// A bank file, and a save/load round trip that must write the same file
// again. A bank replaces every preset and group, so no reset is needed.
#include "FuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& instance = fuzz::Instance::get();
    auto& product = instance.product();
    static const auto input = instance.file ("input.hvprsb");
    static const auto output = instance.file ("output.hvprsb");
    static std::string lastChecked;

    fuzz::writeFile (input, data, size);
    product.loadBankFile (input);

    // The round trip depends on the bank alone: once per distinct bank.
    if (auto fingerprint = fuzz::bankFingerprint (product); fingerprint != lastChecked)
    {
        product.saveBankFile (output);
        const auto saved = fuzz::fileText (output);
        product.loadBankFile (output);
        product.saveBankFile (output);
        fuzz::expectSameText ("the saved bank does not load back to the same bank", saved, fuzz::fileText (output));
        lastChecked = fuzz::bankFingerprint (product);
    }

    fuzz::Instance::settle();
    return 0;
}
