// The real window under a virtual X server, on the real stage: a script's
// keys and clicks go through SDL's event queue, frames are drawn and one is
// saved.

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
#include <string>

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

const std::string kScript = std::string(BRAWL_TEST_DATA_DIR) + "/scripts/Stage1WalkPunchRunPause.txt";
// The script's frames: the intro hands over on the last idle one; pause and
// resume hold the game clock for the frames in between.
constexpr int kHandOverFrame = 456;
constexpr int kPausedFrames = 16;

struct Run {
    const char* name;
    const char* flags;  // added to the window run
};

class WindowRun : public ::testing::TestWithParam<Run> {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("brawl-window-" + std::to_string(::getpid()) + "-" + GetParam().name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the game with `args`; the exit status and what it printed on stderr.
    int Game(const std::string& prefix, const std::string& args, const std::string& tag, std::string& err) const {
        const fs::path errFile = dir_ / (tag + "-err.txt");
        const std::string cmd = prefix + std::string(BRAWL_EXE) + " --scene Stage1 --input '" + kScript +
                                "' --data '" + (dir_ / (tag + "-data")).string() + "' " + args + " 2>'" +
                                errFile.string() + "' >/dev/null";
        const int rc = std::system(cmd.c_str());
        std::stringstream text;
        text << std::ifstream(errFile).rdbuf();
        err = text.str();
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
    nlohmann::json Report(const std::string& tag) const {
        return nlohmann::json::parse(std::ifstream(dir_ / (tag + ".json")));
    }
    std::string ReportFlag(const std::string& tag) const {
        return "--report '" + (dir_ / (tag + ".json")).string() + "'";
    }

    fs::path dir_;
};

}  // namespace

TEST_P(WindowRun, ScriptedStageThroughTheWindowDrawsAndMovesThePlayer) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (scripts/setup.sh installs it)";
    std::string err;

    // Where the intro leaves the player, from the same script's idle start.
    ASSERT_EQ(Game("", "--headless --frames " + std::to_string(kHandOverFrame) + " " + ReportFlag("intro"), "intro", err), 0)
        << err;
    const nlohmann::json intro = Report("intro");
    ASSERT_TRUE(intro["player"].is_object()) << "the intro has not handed over a player";

    const fs::path shot = dir_ / "shot.png";
    ASSERT_EQ(Game("xvfb-run -a ",
                   "--screenshot '" + shot.string() + "' --at-frame 600 " + ReportFlag("window") + " " + GetParam().flags,
                   "window", err),
              0)
        << err;

    ASSERT_TRUE(fs::exists(shot)) << err;
    // The street, its fighters and the HUD; the sky bands alone give a handful.
    const size_t colours = ColoursIn(shot);
    EXPECT_GE(colours, 100u) << "the window's frame looks blank: " << colours << " colours";

    const nlohmann::json r = Report("window");
    EXPECT_EQ(r["frames"], 600);
    // Fixed 1/60 s frames in the window too, less those the pause held.
    EXPECT_NEAR(r["gameTime"].get<double>(), (600 - kPausedFrames) / 60.0, 1e-4);
    EXPECT_EQ(r["screen"], "none") << "the pause menu's Resume was not pressed";
    ASSERT_TRUE(r["player"].is_object()) << err;
    EXPECT_GT(r["player"]["x"].get<double>(), intro["player"]["x"].get<double>() + 8) << "walking and running right";
    EXPECT_GT(r["player"]["y"].get<double>(), intro["player"]["y"].get<double>() + 0.3) << "stepping up the street";
}

INSTANTIATE_TEST_SUITE_P(Stage1, WindowRun,
                         ::testing::Values(Run{"Keyboard", ""},
                                           // The on-screen controls take mouse clicks that land on them.
                                           Run{"TouchControlsShown", "--touch"}),
                         [](const ::testing::TestParamInfo<Run>& i) { return std::string(i.param.name); });
