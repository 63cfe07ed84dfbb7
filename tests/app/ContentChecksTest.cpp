// Content mistakes a player would only meet later (a click, a sound that never
// plays, a file that takes minutes to parse) stop the run before its first frame.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "tests/support/HeadlessRun.h"

namespace fs = std::filesystem;

namespace {

// Replaces the first `from` in the file with `to`; fails the test when it is not there.
void Replace(const fs::path& file, const std::string& from, const std::string& to) {
    // The whole file is read into memory first, because the write below truncates it. Binary mode
    // keeps every other byte as it was.
    std::stringstream text;
    text << std::ifstream(file, std::ios::binary).rdbuf();
    std::string s = text.str();
    const size_t at = s.find(from);
    // On failure this leaves only Replace, with the file untouched; the test itself is marked
    // failed but runs on.
    ASSERT_NE(at, std::string::npos) << from << " not in " << file;
    s.replace(at, from.size(), to);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << s;
}

// One content mistake: how to make it in a private copy of the content, which scene to start, and
// what the error output must contain.
struct Case {
    const char* what;
    std::function<void(const fs::path& content)> breakIt;
    const char* scene;
    std::string file;  ///< the file the message names, relative to the content
    std::string says;
};

// GoogleTest finds this by argument-dependent lookup and prints the description instead of the raw
// bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

const Case kCases[] = {
    {"a button loading a missing scene",
     [](const fs::path& c) { Replace(c / "scenes/StartPage.json", R"("loadScene": "Stage1")", R"("loadScene": "Stage9")"); },
     "StartPage", "scenes/StartPage.json", "missing scene 'Stage9'"},
    {"a clip event playing a missing sound",
     [](const fs::path& c) { Replace(c / "animators/Player.json", "19_sound_Ground4.wav", "19_sound_Ground5.wav"); },
     "TestWorld", "animators/Player.json", "PlaySound names a missing audio clip '19_sound_Ground5.wav'"},
    {"no asset list",
     [](const fs::path& c) { fs::remove(c / "assets.json"); },
     "TestWorld", "templates/ContentTest.json",
     "missing image 'ContentTestBox' (" + std::string("CONTENT") + "/assets.json is missing)"},
    {"a scene too large to parse",
     [](const fs::path& c) {
         std::ofstream out(c / "scenes/Huge.json", std::ios::binary);
         out << R"({ "entities": [)";
         const std::string entity = R"({ "name": "Crate", "position": [1, 2, 3] },)";
         // 5 MiB is 5242880 bytes. Rounding down loses less than one entity, so the file stays
         // above the 4194304 limit, and the closing entry keeps it well-formed: size alone is the
         // mistake.
         for (size_t n = 0; n < (size_t{5} << 20) / entity.size(); ++n) out << entity;
         out << R"({ "name": "Last" } ] })";
     },
     "Huge", "scenes/Huge.json", "larger than 4194304 bytes; refused unread"},
};

class ContentChecks : public ::testing::TestWithParam<Case> {};

}  // namespace

TEST_P(ContentChecks, StopBeforeTheFirstFrameNamingTheFile) {
    const Case& c = GetParam();
    test::ScratchFolder folder;
    const fs::path content = folder.Path() / "content";
    fs::copy(BRAWL_CONTENT_DIR, content, fs::copy_options::recursive);
    fs::remove(content / "index.txt");  // listed, so files added here count
    c.breakIt(content);
    const test::RunResult r =
        test::RunHeadless(folder, "--content '" + content.string() + "' --scene " + c.scene + " --frames 5");
    EXPECT_EQ(r.status, 2) << r.err;
    // Five frames were asked for, so a missing report shows that the run stopped before them.
    EXPECT_TRUE(r.report.is_null()) << "nothing ran";
    EXPECT_NE(r.err.find((content / c.file).string()), std::string::npos) << r.err;
    std::string says = c.says;
    // The table is built before the scratch folder exists, so CONTENT marks where its path goes; 7
    // is the length of that word.
    if (const size_t at = says.find("CONTENT"); at != std::string::npos) says.replace(at, 7, content.string());
    EXPECT_NE(r.err.find(says), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(Mistakes, ContentChecks, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name;
    // Test names may hold only letters, digits and underscores: "no asset list" becomes
    // no_asset_list. The cast matters because isalnum is undefined for negative char values.
    for (char ch : std::string(info.param.what)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
});
