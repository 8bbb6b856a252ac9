// libFuzzer's entry to the bank target; the body is in FuzzTargets.h.
#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size) { return fuzz::bank (data, size); }
