// libFuzzer entry: arbitrary bytes as an art file, then every image it
// describes drawn by the software renderer.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tests/fuzz/FuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::LoadAsArt(fuzz::Bytes(data, size));
    return 0;
}
