// The phone's life-cycle through the real runners, in a window under a
// virtual X server and headless: the app goes to the background and comes
// back to its pause menu, the render device is lost, and the player resumes.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/support/HeadlessRun.h"

namespace fs = std::filesystem;

namespace {

// Frames: the background hits on 101 and holds the world until 111; the
// pause menu holds the clock from then until Resume on 134. The device is
// lost on 123, between the two screenshots.
constexpr const char* kScript =
    "100\n"
    "1 app=background\n"
    "10\n"
    "1 app=foreground\n"
    "10\n"
    "1 render=reset\n"
    "10\n"
    "1 click=ResumeButton\n"
    "30\n";
constexpr int kFrames = 164, kHeldFrames = 33;
// A fresh renderer may still be making pictures on its first frame: one is
// drawn first to warm it.
constexpr int kWarm = 115, kBeforeReset = 122, kAfterReset = 130;

// Whether two PNGs hold the same pixels; the reason when they do not.
testing::AssertionResult SamePixels(const fs::path& a, const fs::path& b) {
    SDL_Surface* sa = IMG_Load(a.string().c_str());
    SDL_Surface* sb = IMG_Load(b.string().c_str());
    auto free = [&] {
        SDL_FreeSurface(sa);
        SDL_FreeSurface(sb);
    };
    if (!sa || !sb) {
        free();
        return testing::AssertionFailure() << "cannot read " << (sa ? b : a);
    }
    SDL_Surface* ca = SDL_ConvertSurfaceFormat(sa, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_Surface* cb = SDL_ConvertSurfaceFormat(sb, SDL_PIXELFORMAT_ARGB8888, 0);
    free();
    testing::AssertionResult result = testing::AssertionSuccess();
    if (ca->w != cb->w || ca->h != cb->h) {
        result = testing::AssertionFailure() << ca->w << "x" << ca->h << " against " << cb->w << "x" << cb->h;
    } else {
        int differing = 0;
        for (int y = 0; y < ca->h; ++y)
            if (std::memcmp(static_cast<const char*>(ca->pixels) + y * ca->pitch,
                            static_cast<const char*>(cb->pixels) + y * cb->pitch, static_cast<size_t>(ca->w) * 4) != 0)
                ++differing;
        if (differing) result = testing::AssertionFailure() << differing << " rows differ";
    }
    SDL_FreeSurface(ca);
    SDL_FreeSurface(cb);
    return result;
}

struct Runner {
    const char* name;
    const char* prefix;  // before the binary
    const char* flags;
};

class Lifecycle : public ::testing::TestWithParam<Runner> {};

}  // namespace

TEST_P(Lifecycle, BackgroundPauseForegroundResumeAndALostDevice) {
    const Runner& runner = GetParam();
    if (*runner.prefix && std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed (scripts/setup.sh installs it)";
    test::ScratchFolder dir;
    const std::string shots = dir / "shot%d.png", report = dir / "r.json", err = dir / "err.txt";
    const std::string cmd = std::string(runner.prefix) + BRAWL_EXE + " " + runner.flags + " --scene Stage1 --input '" +
                            dir.Write("in.txt", kScript) + "' --data '" + (dir / "data") + "' --report '" + report +
                            "' --screenshot '" + shots + "' --at-frame " + std::to_string(kWarm) +
                            " --at-frame " + std::to_string(kBeforeReset) +
                            " --at-frame " + std::to_string(kAfterReset) + " 2>'" + err + "' >/dev/null";
    const int rc = std::system(cmd.c_str());
    std::stringstream said;
    said << std::ifstream(err).rdbuf();
    ASSERT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << "status " << rc << "\n" << said.str();

    const nlohmann::json r = nlohmann::json::parse(std::ifstream(report));
    EXPECT_EQ(r["frames"], kFrames);
    EXPECT_NEAR(r["gameTime"].get<double>(), (kFrames - kHeldFrames) / 60.0, 1e-4) << "time stood still meanwhile";
    EXPECT_EQ(r["screen"], "none") << "Resume closes the pause menu the background opened";
    EXPECT_EQ(r["lifecycle"]["backgrounds"], 1);
    EXPECT_EQ(r["lifecycle"]["background"], false);
    EXPECT_EQ(r["lifecycle"]["soundPaused"], false);
    EXPECT_EQ(r["lifecycle"]["deviceResets"], 1);
    EXPECT_TRUE(fs::exists(dir.Path() / "data" / "settings.json"));

    const fs::path before = dir.Path() / ("shot" + std::to_string(kBeforeReset) + ".png");
    const fs::path after = dir.Path() / ("shot" + std::to_string(kAfterReset) + ".png");
    EXPECT_TRUE(SamePixels(before, after)) << "the frame after the lost device looks as the one before";
}

INSTANTIATE_TEST_SUITE_P(App, Lifecycle,
                         ::testing::Values(Runner{"Window", "xvfb-run -a ", ""}, Runner{"Headless", "", "--headless"}),
                         [](const ::testing::TestParamInfo<Runner>& i) { return std::string(i.param.name); });
