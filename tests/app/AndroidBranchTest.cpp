// The Android branch of the build, configured on this machine with the
// host's compiler: no NDK here, but the branch must name what it lacks, and
// with stand-in library trees it must lay out the game's library "main".

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/HeadlessRun.h"

namespace fs = std::filesystem;

namespace {

const fs::path kSource = fs::path(BRAWL_TEST_DATA_DIR).parent_path().parent_path();

bool HaveCMake() { return std::system("command -v cmake >/dev/null 2>&1") == 0; }

// Configures the Android branch into `dir`/build with `args`; the status and what it said.
int Configure(const test::ScratchFolder& dir, const std::string& args, std::string& said) {
    const std::string log = dir / "configure.txt";
    const std::string cmd = "cmake -S '" + kSource.string() + "' -B '" + (dir / "build") +
                            "' -G Ninja -DANDROID=ON " + args + " >'" + log + "' 2>&1";
    const int rc = std::system(cmd.c_str());
    std::stringstream text;
    text << std::ifstream(log).rdbuf();
    said = text.str();
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// A library tree that defines only the targets the branch links.
std::string StandIn(const test::ScratchFolder& dir, const std::string& name, const std::string& targets) {
    fs::create_directories(dir.Path() / name);
    dir.Write(name + "/CMakeLists.txt", "cmake_minimum_required(VERSION 3.20)\nproject(" + name + " LANGUAGES NONE)\n" + targets);
    return dir / name;
}

std::string Interface(const std::string& target) { return "add_library(" + target + " INTERFACE)\n"; }

}  // namespace

TEST(AndroidBranch, NamesTheSourceTreeItLacks) {
    if (!HaveCMake()) GTEST_SKIP() << "no cmake";
    test::ScratchFolder dir;
    std::string said;
    EXPECT_NE(Configure(dir, "", said), 0);
    EXPECT_NE(said.find("BRAWL_SDL2_SOURCE must name a source checkout"), std::string::npos) << said;
}

TEST(AndroidBranch, LaysOutTheGameLibraryFromTheSameSources) {
    if (!HaveCMake()) GTEST_SKIP() << "no cmake";
    test::ScratchFolder dir;
    const std::string trees =
        " -DBRAWL_SDL2_SOURCE='" + StandIn(dir, "SDL", Interface("SDL2")) + "'" +
        " -DBRAWL_SDL2_MIXER_SOURCE='" + StandIn(dir, "SDL_mixer", Interface("SDL2_mixer")) + "'" +
        " -DBRAWL_SDL2_TTF_SOURCE='" + StandIn(dir, "SDL_ttf", Interface("SDL2_ttf")) + "'" +
        " -DBRAWL_SDL2_IMAGE_SOURCE='" + StandIn(dir, "SDL_image", Interface("SDL2_image")) + "'" +
        " -DBRAWL_BOX2D_SOURCE='" + StandIn(dir, "box2d", Interface("box2d")) + "'";
    std::string said;
    ASSERT_EQ(Configure(dir, trees, said), 0) << said;
    // Ninja's file lists what "main" is built from.
    std::stringstream ninja;
    ninja << std::ifstream(dir.Path() / "build" / "build.ninja").rdbuf();
    const std::string n = ninja.str();
    EXPECT_NE(n.find("libmain.so"), std::string::npos) << "no shared library main";
    for (const char* source : {"engine/host/android/JniAdHost.cpp", "engine/host/android/AndroidAdHost.cpp",
                               "app/AppEvents.cpp", "app/main.cpp", "game/flow/ADManager.cpp"})
        EXPECT_NE(n.find(source), std::string::npos) << source << " is not in the library";
    EXPECT_EQ(n.find("tests/"), std::string::npos) << "tests do not go into the app";
    EXPECT_TRUE(fs::exists(dir.Path() / "build" / "third" / "json" / "include" / "nlohmann" / "json.hpp"));

    // The APK's assets: content/ as it stands, with the index the loader reads.
    const std::string cmd = "cmake --build '" + (dir / "build") + "' --target assets >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::stringstream index;
    index << std::ifstream(dir.Path() / "build" / "assets" / "index.txt").rdbuf();
    EXPECT_NE(index.str().find("scenes/Stage1.json\n"), std::string::npos) << index.str();
    EXPECT_TRUE(fs::exists(dir.Path() / "build" / "assets" / "scenes" / "Stage1.json"));
}
