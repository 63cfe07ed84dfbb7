// --record headless: the recording replays to the same report, whether a
// script or the bot played; its header carries the seed, the scene, the
// advert mode and the stored values, and a replay leaves the store alone.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/HeadlessRun.h"

TEST(Record, ARecordedRunReplaysToTheSameReport) {
    test::ScratchFolder dir;
    // The number opening each line is how many frames it lasts, so this script runs 639 frames and
    // needs no --frames.
    const std::string script = dir.Write("in.txt",
                                         "5\n1 enter\n480\n60 h=1 j\n30 h=-0.5 v=0.25 shift\n"
                                         "1 click=PauseButton\n5\n1 v=-1\n1\n1 v=-1\n1\n1 enter\n5\n1 back\n5\n1 back\n40 k\n");
    struct Case {
        const char* what;
        std::string flags;
    } cases[] = {
        {"a script from the start page", "--input '" + script + "' --seed 7"},
        {"the bot on the stage, bought upgrades stored", "--scene Stage1 --autoplay --frames 1200 --seed 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The third character of the name tells the files apart: rec-s.txt for the script and
        // rec-e.txt for the bot.
        const std::string rec = dir / (std::string("rec-") + c.what[2] + ".txt");
        nlohmann::json first = test::Play(dir, c.flags + " --record '" + rec + "'");
        first.erase("autoplay");  // the bot's own figures; a replay plays without it
        // No seed, scene or frame count is passed here, so the recording itself has to supply them
        // for the reports to match.
        const nlohmann::json again = test::Play(dir, "--input '" + rec + "'");
        EXPECT_EQ(first, again) << test::ReadText(rec);
    }
}

TEST(Record, TheHeaderSaysHowTheRunBeganAndFlagsWinOverIt) {
    test::ScratchFolder dir;
    const std::string rec = dir / "rec.txt";
    test::Play(dir, "--scene TestPlayer --seed 42 --frames 30 --record '" + rec + "'");  // a store with hit pause off
    const std::string text = test::ReadText(rec);
    // Each text is searched for on its own, so the order of header lines is not checked. The last
    // one expects the thirty idle frames as a single script line.
    for (const char* line : {"# seed 42\n", "# scene TestPlayer\n", "# ads instant\n", "# setting HitPause 0\n",
                             "# setting MaxHealth 200\n", "# setting NormAttackRange 4.5\n", "30\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "in\n" << text;
    // The same recording is played twice: without a scene flag the header's scene is used, and
    // with one the flag replaces it.
    EXPECT_EQ(test::Play(dir, "--input '" + rec + "'")["scene"], "TestPlayer");
    EXPECT_EQ(test::Play(dir, "--input '" + rec + "' --scene StartPage")["scene"], "StartPage");
}

TEST(Record, AReplaysStoredValuesStayOutOfThePlayersStore) {
    test::ScratchFolder dir;
    const std::string rec = dir.Write("rec.txt", "# scene TestPlayer\n# setting MaxHealth 900\n10\n");
    const std::string data = dir / "mine";
    const test::RunResult r = test::RunHeadless(dir, "--input '" + rec + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    // Shows that the header's value did reach the running game; without this, its absence from the
    // disk below would prove little.
    EXPECT_EQ(r.report["store"]["MaxHealth"], 900);
    // Started directly rather than through the helper, so the store lies in a folder whose
    // settings file the test can read afterwards.
    const std::string cmd = std::string(BRAWL_EXE) + " --headless --data '" + data + "' --input '" + rec + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(test::ReadText(data + "/settings.json").find("900"), std::string::npos);
}

TEST(Record, AnUnwritableFileStopsTheRunBeforeItStarts) {
    test::ScratchFolder dir;
    // None of the parent folders exist, so the recording cannot be opened.
    const test::RunResult r = test::RunHeadless(dir, "--frames 5 --record '" + (dir / "no/such/folder/rec.txt") + "'");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--record"), std::string::npos) << r.err;
}
