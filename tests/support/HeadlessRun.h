#pragma once
// The game as a user starts it, from tests: `brawlstreet --headless` in a
// folder of the test's own, with a fresh setting store per run (kill rewards
// are stored, so runs sharing a store would not be alike) and its report.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "tests/support/ScratchFolder.h"

namespace test {

/// The whole text of a file; empty when it cannot be read.
inline std::string ReadText(const std::string& file) {
    std::stringstream s;
    s << std::ifstream(file).rdbuf();
    return s.str();
}

struct RunResult {
    int status = -1;      ///< exit status; -1 when it did not exit
    std::string err;      ///< what it wrote to stderr
    nlohmann::json report;///< its --report, null when it wrote none
};

/// The setting store a run starts from: the fight's own timings, without the
/// poses held on a hit (the tests of that give their own).
inline constexpr const char* kNoHitPause = R"({"values": {"HitPause": {"int": 0}}, "version": 1})";

/// Runs `brawlstreet --headless <args>` with the next fresh setting store in
/// `folder` (holding `settings`) and a report there.
inline RunResult RunHeadless(const ScratchFolder& folder, const std::string& args, const std::string& settings = kNoHitPause) {
    static int runs = 0;
    const std::string n = std::to_string(++runs);
    const std::filesystem::path data = folder / ("data" + n);
    std::filesystem::create_directories(data);
    std::ofstream(data / "settings.json") << settings << '\n';
    const std::string report = folder / ("report" + n + ".json"), err = folder / ("stderr" + n + ".txt");
    const std::string cmd = std::string(BRAWL_EXE) + " --headless --data '" + (folder / ("data" + n)) + "' --report '" +
                            report + "' " + args + " 2>'" + err + "' >/dev/null";
    const int rc = std::system(cmd.c_str());
    RunResult r;
    r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    std::stringstream said;
    said << std::ifstream(err).rdbuf();
    r.err = said.str();
    if (std::ifstream in(report); in) r.report = nlohmann::json::parse(in, nullptr, false);
    return r;
}

/// RunHeadless that must succeed: its report. A failed run fails the test.
inline nlohmann::json Play(const ScratchFolder& folder, const std::string& args, const std::string& settings = kNoHitPause) {
    RunResult r = RunHeadless(folder, args, settings);
    EXPECT_EQ(r.status, 0) << args << "\n" << r.err;
    EXPECT_TRUE(r.report.is_object()) << args << ": no report";
    return r.report;
}

}  // namespace test
