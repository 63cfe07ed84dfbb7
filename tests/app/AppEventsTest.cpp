// The app's life on a phone, driven through the real event path: a script's
// system events are pushed onto SDL's queue and handled as a device's.

#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <memory>

#include "app/App.h"
#include "engine/input/SdlEvent.h"
#include "engine/render/Renderer.h"
#include "game/flow/BaseUi.h"
#include "tests/support/HeadlessRun.h"
#include "tests/support/SdlEvents.h"

namespace fs = std::filesystem;

namespace {

// Counts what the app asks of its renderer; draws nothing.
class CountingRenderer : public eng::Renderer {
public:
    void Draw(eng::World&, const eng::FrameInfo&) override {}
    void Present() override {}
    bool SaveScreenshot(const std::string&, std::string&) override { return false; }
    int Width() const override { return 1280; }
    int Height() const override { return 720; }
    std::string Name() const override { return "counting"; }
    void DeviceReset() override { ++resets; }
    void ReleaseCaches() override { ++releases; }
    int resets = 0, releases = 0;
};

// Runs a headless app from a script whose lines each give a frame count and, optionally, events.
// Run advances one script frame per step, so after a first line of 30 an event on the next line
// lands in the 31st step. The frame counts in each test must therefore add up with its script.
class AppLifecycle : public ::testing::Test {
protected:
    test::ScratchFolder dir;
    std::unique_ptr<App> app;  // goes before the folder

    void Start(const std::string& script, const std::string& scene = "Stage1") {
        Options o;
        o.headless = true;
        o.scene = scene;
        o.dataDir = dir / "data";
        o.inputFile = dir.Write("in.txt", script);
        app = std::make_unique<App>(o);
        app->Init();
    }
    void Run(int frames) {
        // A failed step ends this loop but not the calling test, which goes on to its own checks.
        for (int i = 0; i < frames; ++i) ASSERT_TRUE(app->Step());
    }
    // Empty both when nothing is paused and when the scene has no controller, so a test that
    // expects no pause must first make sure the controller exists.
    std::optional<PauseReason> Paused() const {
        BaseUi* ui = BaseUi::Instance.Get();
        return ui ? ui->PausedFor() : std::nullopt;
    }
    fs::path SettingsFile() const { return dir.Path() / "data" / "settings.json"; }
};

}  // namespace

TEST_F(AppLifecycle, BackgroundPausesHoldsSoundSavesAndStaysPausedOnReturn) {
    Start("30\n1 app=background\n20\n1 app=foreground\n20\n1 click=ResumeButton\n10\n");
    Run(30);
    ASSERT_TRUE(BaseUi::Instance.Get()) << "the stage has no game-flow controller";
    EXPECT_FALSE(Paused());
    // The scratch folder starts without settings, so the file found after the next step can only
    // come from going to the background.
    EXPECT_FALSE(fs::exists(SettingsFile()));

    Run(1);  // to the background
    EXPECT_TRUE(app->Events().InBackground());
    EXPECT_EQ(Paused(), PauseReason::Background);
    EXPECT_EQ(app->World().TimeScale(), 0.0f);
    EXPECT_TRUE(app->Sound().Paused());
    EXPECT_TRUE(fs::exists(SettingsFile())) << "settings are saved before the system may end the app";
    // Steps go on using up script frames while the world's own count stands still; that is how the
    // foreground line is still reached 20 steps later.
    const uint64_t frames = app->World().Time().frameCount;
    Run(20);
    EXPECT_EQ(app->World().Time().frameCount, frames) << "the world stood still in the background";

    Run(1);  // back
    EXPECT_FALSE(app->Events().InBackground());
    EXPECT_FALSE(app->Sound().Paused());
    Run(20);
    EXPECT_EQ(Paused(), PauseReason::Background) << "only the player resumes";
    EXPECT_EQ(app->World().TimeScale(), 0.0f);
    // After the return the world counts frames again although its time scale is still 0: the pause
    // menu stops scaled time, not the frames.
    EXPECT_GT(app->World().Time().frameCount, frames);

    // One frame for the click on ResumeButton and the ten that follow it.
    Run(11);
    EXPECT_FALSE(Paused());
    EXPECT_EQ(app->World().TimeScale(), 1.0f);
    EXPECT_EQ(app->Events().Backgrounds(), 1);
}

TEST_F(AppLifecycle, AScreenAlreadyUpStaysAsItIs) {
    struct Case {
        const char* press;  // what the player did before the app went away
        const char* screen;
    } cases[] = {{"1 click=PauseButton", "pause"}, {"1 esc", "escape"}};
    for (const Case& c : cases) {
        Start(std::string("480\n") + c.press + "\n5\n1 app=background\n5\n1 app=foreground\n5\n");
        // The script is 498 frames long: 480 + 1 + 5 + 1 + 5 + 1 + 5. Stopping at 497 puts the
        // checks four frames after the return to the foreground.
        Run(497);
        BaseUi* ui = BaseUi::Instance.Get();
        ASSERT_TRUE(ui);
        EXPECT_EQ(ui->ShownScreen(), c.screen) << c.press;
        if (c.screen == std::string("pause")) {
            EXPECT_EQ(Paused(), PauseReason::Button) << "the player's pause keeps its reason";
        } else {
            EXPECT_FALSE(Paused()) << "no pause menu stacked on the " << c.screen << " screen";
        }
        EXPECT_EQ(app->World().TimeScale(), 0.0f) << c.press;
        // Ends this run before the next Start, which would otherwise build the second App while
        // the first still exists.
        app.reset();
    }
}

TEST_F(AppLifecycle, LowMemoryAndLostDevicesReachTheRenderer) {
    // The start page has no pause menu: going away and back must still work.
    Start("2 app=lowmemory\n1 render=reset render=reset\n1 app=background\n1 app=foreground\n1\n", "StartPage");
    CountingRenderer renderer;
    // Attached after Init but before the first step, so the counters see every event of the
    // script.
    app->Events().SetRenderer(&renderer);
    Run(6);
    // The low-memory line lasts two frames yet releases once, so its event fires only at the start
    // of the line; the two resets on one line both count.
    EXPECT_EQ(renderer.releases, 1);
    EXPECT_EQ(renderer.resets, 2);
    EXPECT_EQ(app->Events().CacheReleases(), 1);
    EXPECT_FALSE(app->Events().InBackground());
    // The renderer is a local and dies before the fixture's app, so the app must let go of it
    // here.
    app->Events().SetRenderer(nullptr);
}

TEST(AppEvents, TheBackButtonIsEscape) {
    // Press and release are both mapped; otherwise the Escape press would never get its matching
    // release.
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        const eng::PlatformEvent back = AppEvents::BackAsEscape(eng::AsPlatformEvent(test::Key(type, SDL_SCANCODE_AC_BACK)));
        EXPECT_EQ(back.sdl.type, type);
        EXPECT_EQ(back.sdl.key.keysym.scancode, SDL_SCANCODE_ESCAPE);
        EXPECT_EQ(back.sdl.key.keysym.sym, SDLK_ESCAPE);
    }
    const eng::PlatformEvent j = AppEvents::BackAsEscape(eng::AsPlatformEvent(test::Key(SDL_KEYDOWN, SDL_SCANCODE_J)));
    EXPECT_EQ(j.sdl.key.keysym.scancode, SDL_SCANCODE_J);
}
