// A window run under a virtual X server, played with real key presses sent
// to the X server (xdotool), recorded with --record, then replayed headless
// from the recording: both reports agree field by field.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "tests/support/HeadlessRun.h"

namespace {

bool Have(const char* tool) { return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0; }

// Inside the X server: start the game, wait for its window, put the pointer
// over it (no window manager: focus follows the pointer) and play a little:
// walk right punching, step up the street, open and close the escape panel.
constexpr const char* kDriver = R"sh(#!/bin/sh
"$EXE" --scene Stage1 --data "$DIR/window-data" --record "$DIR/run.txt" --report "$DIR/window.json" --frames 900 2>"$DIR/window-err.txt" &
pid=$!
win=$(xdotool search --sync --onlyvisible --name "Brawl" | head -1)
xdotool mousemove --window "$win" 640 360
sleep 0.3
xdotool keydown Right; sleep 0.5; xdotool key j; sleep 0.2; xdotool key j; sleep 0.3; xdotool keyup Right
xdotool keydown Up; sleep 0.3; xdotool keyup Up
xdotool key Escape; sleep 0.3; xdotool key Escape
wait $pid
)sh";

}  // namespace

TEST(RecordReplay, AWindowRunPlayedWithRealKeysReplaysHeadlessToTheSameReport) {
    if (!Have("xvfb-run") || !Have("xdotool")) GTEST_SKIP() << "needs xvfb-run and xdotool (scripts/setup.sh installs them)";
    test::ScratchFolder dir;
    const std::string driver = dir.Write("driver.sh", kDriver);
    const std::string cmd = "chmod +x '" + driver + "' && EXE='" + std::string(BRAWL_EXE) + "' DIR='" + dir.Path().string() +
                            "' xvfb-run -a -s '-screen 0 1280x720x24' '" + driver + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << test::ReadText(dir / "window-err.txt");

    const std::string recording = test::ReadText(dir / "run.txt");
    ASSERT_NE(recording.find("# seed "), std::string::npos) << recording;
    EXPECT_NE(recording.find("# scene Stage1"), std::string::npos);
    EXPECT_NE(recording.find("# ads simulate"), std::string::npos) << "the window's advert mode";
    EXPECT_NE(recording.find(" h=1"), std::string::npos) << "the keys reached the game:\n" << recording;
    EXPECT_NE(recording.find(" j"), std::string::npos) << recording;

    const nlohmann::json window = nlohmann::json::parse(std::ifstream(dir / "window.json"));
    const nlohmann::json replay = test::Play(dir, "--input '" + (dir / "run.txt") + "'");
    ASSERT_TRUE(replay.is_object());
    EXPECT_EQ(window["frames"], 900);
    for (auto it = window.begin(); it != window.end(); ++it) EXPECT_EQ(replay[it.key()], it.value()) << it.key();
    EXPECT_EQ(replay.size(), window.size());
}
