// The report tool's target. It stands apart from fuzz_entries.h: the report's
// drawing is built from tools/drill_report/ for this target only, so the test
// suite, which runs every entry listed there, does not replay its seeds.
#include "fuzz/drill_report_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t * data, size_t size) {
    vesk::fuzz::drillReport(data, size);
    return 0;
}
