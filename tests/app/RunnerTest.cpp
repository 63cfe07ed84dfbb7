// The headless runner as a user calls it: flags, exit status, report.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/Options.h"

namespace fs = std::filesystem;

namespace {

// The status is the program's exit code, or -1 when it did not exit normally; err is all it wrote
// to stderr.
struct RunResult {
    int status;
    std::string err;
};

// Gives each test its own scratch folder and runs the real binary in it through the shell. A
// typical test writes an input file, calls Exec with flags naming files by Path, then reads the
// JSON back with Report.
class Runner : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        // The test's name is part of the path, so tests of this suite do not share files.
        dir = fs::temp_directory_path() /
              ("brawl-runner-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears whatever an interrupted run left under the same name, so a stale report cannot be
        // taken for a new one.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The caller's flags come after the default --data, so a test can override it. They pass
    // through the shell unquoted, so a value with spaces needs its own quotes. The stderr file is
    // rewritten by each call and holds only the latest run's messages.
    RunResult Exec(const std::string& args) {
        const fs::path err = dir / "stderr.txt";
        const std::string cmd = std::string(BRAWL_EXE) + " --headless --data '" + (dir / "data").string() + "' " +
                                args + " 2>'" + err.string() + "' >/dev/null";
        int rc = std::system(cmd.c_str());
        std::ifstream in(err);
        std::stringstream ss;
        ss << in.rdbuf();
        // std::system returns a wait status, not an exit code, and WEXITSTATUS means something
        // only after a normal exit. -1 lies outside the range of exit codes, so it matches no
        // expected status.
        return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, ss.str()};
    }
    // Works only after a run given --report with Path("r.json"); parsing throws if the file is
    // absent. A failed run may leave the previous report in place, so check the status first.
    nlohmann::json Report() {
        std::ifstream in(dir / "r.json");
        return nlohmann::json::parse(in);
    }
    std::string Path(const std::string& name) { return (dir / name).string(); }
    // The temporary stream is closed at the end of the statement, so the text is on disk before a
    // following Exec reads it.
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
};

}  // namespace

TEST_F(Runner, FixedFramesReportFramesAndGameTime) {
    RunResult r = Exec("--frames 120 --report " + Path("r.json"));
    ASSERT_EQ(r.status, 0) << r.err;
    auto j = Report();
    EXPECT_EQ(j["frames"], 120);
    // 120 frames at 1/60 s each make 2.0 s of game time.
    EXPECT_DOUBLE_EQ(j["gameTime"].get<double>(), 2.0);
    EXPECT_TRUE(j["player"].is_null());
    EXPECT_TRUE(j["store"].is_object());
    EXPECT_TRUE(j["screen"].is_string());
}

TEST_F(Runner, ScriptLengthEndsTheRunWithoutFrames) {
    // A script of no frames ends the run at once rather than never.
    for (const auto& [script, frames] :
         {std::pair{"# walk, then stand\n30 h=1 shift\n\n10\n", 40}, {"", 0}, {"# only a comment\n\n   \n", 0}}) {
        Write("in.txt", script);
        RunResult r = Exec("--input " + Path("in.txt") + " --report " + Path("r.json"));
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(Report()["frames"], frames) << script;
    }
}

// Each case pairs bad flags with a piece of text the message must contain, so the user learns
// which flag or file was at fault.
TEST_F(Runner, BadUsageExitsTwoWithAMessage) {
    struct Case {
        const char* args;
        const char* says;
    } cases[] = {
        {"--bogus", "unknown flag"},
        {"--frames", "missing value"},
        {"--frames 0", "--frames"},
        {"--frames ten", "--frames"},
        {"--seed -1", "--seed"},
        {"--input /nonexistent/script.txt", "script.txt"},
    };
    for (auto& c : cases) {
        RunResult r = Exec(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
    }
}

TEST_F(Runner, MalformedScriptLineIsNamed) {
    Write("bad.txt", "10 h=1\n5 jump\n");
    RunResult r = Exec("--input " + Path("bad.txt"));
    EXPECT_EQ(r.status, 2);
    // Script lines count from 1, and the good first line does not hide the bad second one.
    EXPECT_NE(r.err.find("bad.txt:2"), std::string::npos) << r.err;
}

TEST_F(Runner, ClickOrHostCallNothingAnswersNamesLineAndFrame) {
    for (const char* line : {"1 click=NoSuchButton", "1 host=NoSuchEntity.Op"}) {
        // The opening line plays frames 1 to 10, so the line under test falls on frame 11. Its
        // syntax is valid; only playing it shows that nothing answers to the name.
        Write("line.txt", std::string("10\n") + line + "\n");
        RunResult r = Exec("--input " + Path("line.txt"));
        EXPECT_EQ(r.status, 2) << line;
        EXPECT_NE(r.err.find("line.txt:2, frame 11"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("NoSuch"), std::string::npos) << r.err;
    }
}

TEST_F(Runner, ShippedTestScenesRun) {
    for (const char* scene : {"ContentTest", "TestWorld"}) {
        RunResult r = Exec(std::string("--scene ") + scene + " --frames 60 --report " + Path("r.json"));
        EXPECT_EQ(r.status, 0) << scene << ": " << r.err;
        EXPECT_EQ(Report()["scene"], scene);
    }
}

TEST_F(Runner, SceneSetUpErrorsStopBeforeTheFirstFrame) {
    const std::string data = std::string(BRAWL_TEST_DATA_DIR) + "/content";
    RunResult r = Exec("--content " + data + " --scene ContentTestUnknownField --frames 60 --report " + Path("r.json"));
    EXPECT_EQ(r.status, 2);
    // The message has to name the scene file, the entity and the field, enough to find the mistake
    // in the content.
    for (const char* part : {"ContentTestUnknownField.json", "Props/Crate", "colour"})
        EXPECT_NE(r.err.find(part), std::string::npos) << part << " missing in: " << r.err;
    EXPECT_FALSE(fs::exists(dir / "r.json"));  // nothing ran

    // A scene is chosen by name: an unknown name, a relative path and an absolute path must all be
    // refused.
    for (const char* bad : {"Nope", "../scenes/TestWorld", "/etc/passwd"}) {
        RunResult b = Exec(std::string("--scene ") + bad + " --frames 1");
        EXPECT_EQ(b.status, 2) << bad;
    }
}

TEST_F(Runner, QuitButtonEndsTheRun) {
    // The first frame's click too: buttons listen from their Start, which that frame runs.
    for (const auto& [script, frames] : {std::pair{"5\n1 click=QuitButton\n100\n", 6}, {"1 click=QuitButton\n100\n", 1}}) {
        Write("quit.txt", script);
        RunResult r = Exec("--input " + Path("quit.txt") + " --report " + Path("r.json"));
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(Report()["frames"], frames) << script;
        EXPECT_EQ(Report()["scene"], "StartPage");
    }
}

TEST_F(Runner, OutputsThatCannotBeWrittenStopBeforeTheFirstFrame) {
    // A real folder, used below as a report path that exists but cannot be opened as a file.
    fs::create_directories(dir / "folder");
    struct Case {
        std::string args;
        const char* says;
    } cases[] = {
        {"--frames 5 --report " + Path("missing/r.json"), "--report"},
        {"--frames 5 --report " + Path("folder"), "--report"},
        {"--frames 5 --screenshot " + Path("missing/s.png"), "--screenshot"},
        {"--frames 5 --screenshot " + Path("s%d.png") + " --at-frame 6", "--at-frame 6"},
    };
    for (const Case& c : cases) {
        RunResult r = Exec(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
        // One newline means one line of message: the trouble is reported once, with nothing after
        // it.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    // A refused run must leave no trace: nothing put in the existing folder, and the missing one
    // not created.
    EXPECT_TRUE(fs::is_empty(dir / "folder"));
    EXPECT_FALSE(fs::exists(dir / "missing"));
}

TEST_F(Runner, SettingTroubleIsSaidOnceAndTheGameGoesOn) {
    // The same folder Exec passes as --data, so the settings planted here are the ones the game
    // loads.
    const fs::path data = dir / "data";
    fs::create_directories(data);
    struct Case {
        const char* name;
        std::string settings;  // empty: settings.json is a folder
        const char* says;
    } cases[] = {
        {"damaged", "{not json", "damaged"},
        {"folder", "", "not a file"},
        {"NaN power", R"({"version":1,"values":{"PlayerPower":{"float":"nan"}}})", "PlayerPower"},
        {"negative health", R"({"version":1,"values":{"MaxHealth":{"int":-5}}})", "MaxHealth"},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty store, because the run before it may have saved settings
        // of its own.
        fs::remove_all(data);
        fs::create_directories(data);
        if (c.settings.empty())
            fs::create_directories(data / "settings.json");
        else
            std::ofstream(data / "settings.json") << c.settings;
        // Runs on for 300 frames, so a complaint repeated during play would break the one-line
        // check below.
        RunResult r = Exec("--scene Stage1 --frames 300 --report " + Path("r.json"));
        ASSERT_EQ(r.status, 0) << c.name << ": " << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.name << ": " << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.name << ": " << r.err;
        EXPECT_NE(r.err.find((data / "settings.json").string()), std::string::npos) << c.name << ": " << r.err;
        const auto store = Report()["store"];
        // Whatever was wrong with the file, the report shows the defaults: 200 health and a power
        // of 1.
        EXPECT_EQ(store["MaxHealth"], 200) << c.name;
        EXPECT_EQ(store["PlayerPower"], 1) << c.name;
    }
}

TEST_F(Runner, DataThatIsAFileIsSaidOnceAndTheGameGoesOn) {
    Write("plain", "keep");
    RunResult r = Exec("--frames 5 --data " + Path("plain"));  // the later --data wins
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find(Path("plain")), std::string::npos) << r.err;
    // The file standing where the data folder should be must keep its contents, not be replaced by
    // a folder.
    std::ifstream kept(dir / "plain");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()), "keep");
}

TEST(Options, ParsesEveryFlag) {
    // Values are distinct, so a flag stored in the wrong field would show.
    Options o = ParseOptions({"--headless", "--scene", "Stage1", "--frames", "60", "--seed", "9", "--data", "d",
                              "--input", "i.txt", "--report", "r.json"});
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.scene, "Stage1");
    EXPECT_EQ(o.frames, 60);
    EXPECT_EQ(o.seed, 9u);
    EXPECT_EQ(o.dataDir, "d");
    EXPECT_EQ(o.inputFile, "i.txt");
    EXPECT_EQ(o.reportFile, "r.json");
}
