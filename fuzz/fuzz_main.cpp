// One libFuzzer target; the build names its entry in VESK_FUZZ_ENTRY.
#include "fuzz/fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t * data, size_t size) {
    vesk::fuzz::VESK_FUZZ_ENTRY(data, size);
    return 0;
}
