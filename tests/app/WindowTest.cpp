// The real window under a virtual X server: a script's keys and clicks go
// through SDL's event queue, frames are drawn and one is saved.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

bool HaveXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

// Distinct colours on a coarse grid of the picture.
size_t ColoursIn(const fs::path& png) {
    SDL_Surface* s = IMG_Load(png.string().c_str());
    if (!s) return 0;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    if (!rgba) return 0;
    std::set<Uint32> seen;
    for (int y = 0; y < rgba->h; y += 8)
        for (int x = 0; x < rgba->w; x += 8)
            seen.insert(static_cast<const Uint32*>(rgba->pixels)[y * (rgba->pitch / 4) + x]);
    SDL_FreeSurface(rgba);
    return seen.size();
}

}  // namespace

TEST(WindowRun, ScriptedKeysThroughTheWindowDrawAndAdvance) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (scripts/setup.sh installs it)";
    const fs::path dir = fs::temp_directory_path() / ("brawl-window-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "in.txt") << "# walk, punch, run back, step up, press a button\n"
                                     "200 h=1\n100 j\n200 h=-1 shift\n99 v=1\n1 click=PauseButton\n";
    const std::string cmd = "xvfb-run -a " + std::string(BRAWL_EXE) + " --scene RenderTest --data '" +
                            (dir / "data").string() + "' --input '" + (dir / "in.txt").string() + "' --screenshot '" +
                            (dir / "shot.png").string() + "' --at-frame 600 --report '" + (dir / "r.json").string() +
                            "' 2>'" + (dir / "err.txt").string() + "' >/dev/null";
    const int rc = std::system(cmd.c_str());
    std::stringstream err;
    err << std::ifstream(dir / "err.txt").rdbuf();
    ASSERT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << err.str();

    ASSERT_TRUE(fs::exists(dir / "shot.png")) << err.str();
    EXPECT_GE(ColoursIn(dir / "shot.png"), 20u) << "the window's frame looks blank";

    nlohmann::json r = nlohmann::json::parse(std::ifstream(dir / "r.json"));
    EXPECT_EQ(r["frames"], 600);
    // A script plays fixed 1/60 s frames in the window too.
    EXPECT_NEAR(r["gameTime"].get<double>(), 10.0, 1e-6);
    fs::remove_all(dir);
}
