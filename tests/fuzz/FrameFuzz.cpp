// libFuzzer entry: arbitrary bytes as a scene, run and drawn for a few frames
// by the software renderer.

#include <cstddef>
#include <cstdint>

#include "tests/fuzz/FuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::DrawAsScene(fuzz::Bytes(data, size));
    return 0;
}
