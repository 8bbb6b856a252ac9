// libFuzzer's entry to the program_state target; the body is in FuzzTargets.h.
#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size) { return fuzz::programState (data, size); }
