// libFuzzer entry: arbitrary bytes as an input script, then played.

#include <cstddef>
#include <cstdint>

#include "tests/fuzz/FuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::LoadAsScript(fuzz::Bytes(data, size));
    return 0;
}
