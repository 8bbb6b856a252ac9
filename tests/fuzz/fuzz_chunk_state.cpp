// libFuzzer's entry to the chunk_state target; the body is in FuzzTargets.h.
#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size) { return fuzz::chunkState (data, size); }
