// libFuzzer entry: arbitrary bytes as the setting store's file, loaded, checked and saved again.

#include <cstddef>
#include <cstdint>

#include "tests/fuzz/FuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::LoadAsStore(fuzz::Bytes(data, size));
    return 0;
}
