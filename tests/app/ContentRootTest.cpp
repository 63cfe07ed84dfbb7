// Where the binary finds its content: beside itself, in an installed share
// folder, or where --content says; never in the source tree it was built from.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/HeadlessRun.h"

namespace fs = std::filesystem;

namespace {

struct Exit {
    int status = -1;
    std::string err;
};

// Runs `exe --headless <args>` from the scratch folder, so no relative path can reach the build.
Exit RunGame(const test::ScratchFolder& folder, const fs::path& exe, const std::string& args) {
    const std::string err = folder / "stderr.txt";
    const std::string cmd = "cd '" + folder.Path().string() + "' && '" + exe.string() + "' --headless --data '" +
                            (folder / "data") + "' " + args + " 2>'" + err + "' >/dev/null";
    const int rc = std::system(cmd.c_str());
    std::stringstream said;
    said << std::ifstream(err).rdbuf();
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, said.str()};
}

// The binary and, when asked, the build's content copied to `to/<exeDir>`, `to/<contentDir>`.
fs::path CopyGame(const fs::path& to, const std::string& exeDir, const std::string& contentDir) {
    const fs::path exe = to / exeDir / "brawlstreet";
    fs::create_directories(exe.parent_path());
    fs::copy_file(BRAWL_EXE, exe);
    if (!contentDir.empty()) {
        fs::create_directories(to / contentDir);
        fs::copy(BRAWL_CONTENT_DIR, to / contentDir, fs::copy_options::recursive);
    }
    return exe;
}

const char* const kShortGame = "--scene Stage1 --frames 120";

}  // namespace

TEST(ContentRoot, ACopiedBuildFolderFindsTheContentBesideTheBinary) {
    test::ScratchFolder folder;
    const fs::path exe = CopyGame(folder.Path() / "moved", "", "content");
    const Exit e = RunGame(folder, exe, kShortGame);
    EXPECT_EQ(e.status, 0) << e.err;
}

TEST(ContentRoot, AnInstalledBinaryFindsShareBrawlstreet) {
    test::ScratchFolder folder;
    const fs::path exe = CopyGame(folder.Path() / "prefix", "bin", "share/brawlstreet");
    const Exit e = RunGame(folder, exe, kShortGame);
    EXPECT_EQ(e.status, 0) << e.err;
}

TEST(ContentRoot, WithoutContentTheBinarySaysWhereItLookedAndStops) {
    test::ScratchFolder folder;
    const fs::path exe = CopyGame(folder.Path() / "bare", "bin", "");
    const Exit e = RunGame(folder, exe, kShortGame);
    EXPECT_EQ(e.status, 2);
    EXPECT_NE(e.err.find("content was not found"), std::string::npos) << e.err;
    EXPECT_NE(e.err.find((folder.Path() / "bare/bin/content").string()), std::string::npos) << e.err;
    EXPECT_NE(e.err.find("--content"), std::string::npos) << e.err;

    // --content still points it anywhere.
    const Exit given = RunGame(folder, exe, std::string(kShortGame) + " --content '" + BRAWL_CONTENT_DIR + "'");
    EXPECT_EQ(given.status, 0) << given.err;
}

// --content DIR means all of DIR: its animators too, so a broken one is reported.
TEST(ContentRoot, ContentFlagReadsTheFoldersAnimators) {
    test::ScratchFolder folder;
    const fs::path content = folder.Path() / "mine";
    fs::copy(BRAWL_CONTENT_DIR, content, fs::copy_options::recursive);
    fs::remove(content / "index.txt");  // a folder made by hand has none: it is listed
    std::ofstream(content / "animators" / "Enemy.json", std::ios::trunc) << R"({ "states": [ { "name": "idle" )";
    const Exit e = RunGame(folder, BRAWL_EXE, std::string(kShortGame) + " --content '" + content.string() + "'");
    EXPECT_EQ(e.status, 2);
    EXPECT_NE(e.err.find((content / "animators" / "Enemy.json").string()), std::string::npos) << e.err;
    EXPECT_NE(e.err.find("malformed JSON"), std::string::npos) << e.err;
}
