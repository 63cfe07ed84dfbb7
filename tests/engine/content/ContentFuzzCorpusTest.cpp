// Replays the committed fuzz corpus through the same harness as the fuzzer:
// every file is malformed as a scene and as a template file, so each must be
// refused with a ContentError, never a crash or another exception.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/fuzz/FuzzHarness.h"

TEST(ContentFuzzCorpus, EveryMalformedFileIsRefused) {
    const std::filesystem::path dir = std::filesystem::path(BRAWL_TEST_DATA_DIR) / "fuzz";
    std::vector<std::filesystem::path> files;
    for (auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty()) << dir;

    for (const auto& path : files) {
        SCOPED_TRACE(path.filename().string());
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        const std::string bytes = s.str();
        fuzz::Outcome scene = fuzz::Outcome::Loaded, templates = fuzz::Outcome::Loaded;
        EXPECT_NO_THROW(scene = fuzz::LoadAsScene(bytes));
        EXPECT_NO_THROW(templates = fuzz::LoadAsTemplates(bytes));
        EXPECT_EQ(scene, fuzz::Outcome::Refused);
        EXPECT_EQ(templates, fuzz::Outcome::Refused);
    }
}

// The harness itself must load good content, or the corpus test proves nothing.
TEST(ContentFuzzCorpus, HarnessLoadsWellFormedContent) {
    EXPECT_EQ(fuzz::LoadAsScene(R"({ "entities": [ { "template": "Outer" },
        { "name": "A", "components": [ { "type": "Everything", "target": {"ref": "Outer/Two/Kid"} } ] } ] })"),
              fuzz::Outcome::Loaded);
    EXPECT_EQ(fuzz::LoadAsTemplates(R"({ "name": "Mine", "children": [ { "template": "Outer" } ] })"),
              fuzz::Outcome::Loaded);
}
