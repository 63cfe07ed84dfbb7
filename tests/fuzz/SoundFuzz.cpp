// libFuzzer entry: arbitrary bytes as a sound description file, rendered when short.

#include <cstddef>
#include <cstdint>

#include "tests/fuzz/FuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::LoadAsSounds(fuzz::Bytes(data, size));
    return 0;
}
