// libFuzzer entry: arbitrary bytes through the scene and template loaders.
// Build with -DBRAWL_FUZZ=ON and clang; run build/fuzz/tests/fuzz/content_fuzz tests/data/fuzz.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tests/fuzz/FuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes = fuzz::Bytes(data, size);
    fuzz::LoadAsScene(bytes);
    fuzz::LoadAsTemplates(bytes);
    return 0;
}
