// Replays the committed fuzz corpora through the same harness as the fuzzers:
// every top-level file is malformed as a scene and as a template file, so
// each must be refused with a ContentError, never a crash or another
// exception; each reader's own folder must pass through its reader.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/fuzz/FuzzHarness.h"

namespace {

std::vector<std::filesystem::path> Corpus(const std::string& folder) {
    const std::filesystem::path dir = std::filesystem::path(BRAWL_TEST_DATA_DIR) / "fuzz" / folder;
    std::vector<std::filesystem::path> files;
    for (auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(ContentFuzzCorpus, EveryMalformedFileIsRefused) {
    const std::vector<std::filesystem::path> files = Corpus("");
    ASSERT_FALSE(files.empty());

    for (const auto& path : files) {
        SCOPED_TRACE(path.filename().string());
        const std::string bytes = Read(path);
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

// Each reader's seeds: the game's own files and hand-made damaged ones. Some
// load and some are refused; none may crash or throw anything else.
TEST(ContentFuzzCorpus, EveryReaderTakesItsSeeds) {
    const struct {
        const char* folder;
        fuzz::Outcome (*read)(std::string_view);
        int mustLoad;  // how many seeds are well formed
    } readers[] = {
        {"art", fuzz::LoadAsArt, 2},         {"sound", fuzz::LoadAsSounds, 4},
        {"animator", fuzz::LoadAsAnimator, 4}, {"script", fuzz::LoadAsScript, 8},
        {"store", fuzz::LoadAsStore, 2},     {"frame", fuzz::DrawAsScene, 1},
    };
    for (const auto& r : readers) {
        SCOPED_TRACE(r.folder);
        const std::vector<std::filesystem::path> files = Corpus(r.folder);
        ASSERT_FALSE(files.empty());
        int loaded = 0;
        for (const auto& path : files) {
            SCOPED_TRACE(path.filename().string());
            fuzz::Outcome outcome = fuzz::Outcome::Refused;
            EXPECT_NO_THROW(outcome = r.read(Read(path)));
            loaded += outcome == fuzz::Outcome::Loaded;
        }
        EXPECT_GE(loaded, r.mustLoad) << "the harness must load good input, or the fuzzer proves nothing";
    }
}
