// The game played without a pointer, as a pad player does: the script's
// axes move the focus, enter presses and back goes back, so every button is
// reached without click=. Also the pauses the devices ask for.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/HeadlessRun.h"

namespace {

// Start page: Play is focused first; the stage takes input 8 s later.
constexpr const char* kPlay = "5\n1 enter\n480\n";

class PadOnly : public ::testing::Test {
protected:
    test::ScratchFolder dir;
    int scripts = 0;

    nlohmann::json Play(const std::string& script, const std::string& flags = "") {
        const std::string file = dir.Write("script" + std::to_string(++scripts) + ".txt", script);
        return test::Play(dir, "--input '" + file + "' " + flags);
    }
};

}  // namespace

TEST_F(PadOnly, PlaysFromTheStartPageIntoTheStage) {
    const auto r = Play(kPlay);
    EXPECT_EQ(r["scene"], "Stage1");
    EXPECT_EQ(r["screen"], "none");
}

TEST_F(PadOnly, ReachesEveryPauseMenuButtonAndBackResumes) {
    struct Case {
        const char* what;
        const char* keys;  // after the pause menu opened
        const char* scene;
        const char* screen;
        double timeScale;
    } cases[] = {
        {"back closes the menu", "1 back\n10\n", "Stage1", "none", 1},
        {"Escape closes it too, and opens no escape panel", "1 esc\n10\n", "Stage1", "none", 1},
        {"down then enter restarts", "1 v=-1\n1\n1 enter\n10\n", "Stage1", "none", 1},
        {"to the bottom then enter opens the settings", "1 v=-1\n1\n1 v=-1\n1\n1 v=-1\n1\n1 enter\n10\n", "Stage1", "pause", 0},
        {"settings, then back, then back again", "1 v=-1\n1\n1 v=-1\n1\n1 v=-1\n1\n1 enter\n5\n1 back\n5\n1 back\n5\n", "Stage1", "none", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = Play(std::string(kPlay) + "1 click=PauseButton\n5\n" + c.keys);
        EXPECT_EQ(r["scene"], c.scene);
        EXPECT_EQ(r["screen"], c.screen);
        EXPECT_EQ(r["timeScale"], c.timeScale);
    }
}

TEST_F(PadOnly, BuysAnUpgradeFromThePauseMenu) {
    // Upgrades is third; the panel's first button buys health with an advert (watched at once headless).
    const auto r = Play(std::string(kPlay) + "1 click=PauseButton\n5\n1 v=-1\n1\n1 v=-1\n1\n1 enter\n5\n1 enter\n5\n1 back\n5\n1 back\n5\n");
    EXPECT_EQ(r["store"]["MaxHealth"], 400);
    EXPECT_EQ(r["screen"], "none");
    EXPECT_EQ(r["timeScale"], 1) << "closing the panel, then resuming, lets time run";
}

TEST_F(PadOnly, LeavesFromTheEscapePanelByItsSecondButton) {
    const auto r = Play(std::string(kPlay) + "1 esc\n5\n1 v=-1\n1\n1 enter\n10\n");
    EXPECT_EQ(r["scene"], "StartPage");
}

TEST_F(PadOnly, FocusLostOrPadUnpluggedPausesWithoutAnAdvertAndNothingResumesByItself) {
    for (const char* event : {"focuslost", "padunplugged"}) {
        SCOPED_TRACE(event);
        auto r = Play(std::string(kPlay) + "1 device=" + event + "\n120\n");
        EXPECT_EQ(r["screen"], "pause");
        EXPECT_EQ(r["timeScale"], 0);
        for (const auto& call : r["hostCalls"]) EXPECT_NE(call, "PauseAD");
        r = Play(std::string(kPlay) + "1 device=" + event + "\n5\n1 enter\n10\n");
        EXPECT_EQ(r["screen"], "none") << "Resume is focused";
        EXPECT_EQ(r["timeScale"], 1);
    }
}

TEST_F(PadOnly, ADeviceLostOverAFrozenScreenChangesNothing) {
    const auto r = Play(std::string(kPlay) + "1 esc\n5\n1 device=focuslost\n10\n");
    EXPECT_EQ(r["screen"], "escape");
}
