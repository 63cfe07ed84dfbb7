// libFuzzer entry: arbitrary bytes as an animator controller, then played on an entity.

#include <cstddef>
#include <cstdint>

#include "tests/fuzz/FuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::LoadAsAnimator(fuzz::Bytes(data, size));
    return 0;
}
