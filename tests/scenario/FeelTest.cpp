// The stage as it sounds and scores: --audio-out's file is the same on every
// run of one script and never clips, the hit pause (on by default) plays the
// same each time, and the report carries the run's figures.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/HeadlessRun.h"

namespace {

std::vector<char> Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class Feel : public ::testing::Test {
protected:
    test::ScratchFolder dir;
    // A stretch of thugs, fought by the bot, with the game's own settings (hit pause on).
    nlohmann::json Fight(const std::string& wav) {
        return test::Play(dir, "--scene Stage1 --warp 40 --autoplay --frames 900 --seed 5 --audio-out '" + wav + "'",
                          R"({"values": {}, "version": 1})");
    }
};

TEST_F(Feel, AudioOutWritesTheSameUnclippedMixOnEveryRunAndTheReportHasTheRunsFigures) {
    const std::string a = dir / "a.wav", b = dir / "b.wav";
    const nlohmann::json first = Fight(a);
    const nlohmann::json second = Fight(b);
    EXPECT_EQ(first["player"], second["player"]) << "the hit pause plays the same every time";

    const std::vector<char> wav = Bytes(a);
    ASSERT_GT(wav.size(), 44u);
    EXPECT_EQ(wav, Bytes(b));
    uint32_t rate = 0;
    std::memcpy(&rate, wav.data() + 24, 4);
    // 900 frames of 1/60 s: 15 s to the sample.
    EXPECT_EQ(wav.size(), 44u + 15u * rate * 2);
    int peak = 0, full = 0;
    for (size_t i = 44; i + 1 < wav.size(); i += 2) {
        int16_t s = 0;
        std::memcpy(&s, wav.data() + i, 2);
        peak = std::max(peak, std::abs(static_cast<int>(s)));
        full += s == 32767 || s == -32768;
    }
    EXPECT_EQ(full, 0);
    EXPECT_GT(peak, 3000) << "the fight is heard";

    const nlohmann::json& stats = first["stats"];
    ASSERT_TRUE(stats.is_object()) << first.dump();
    EXPECT_GT(stats["kills"].get<int>(), 0);
    EXPECT_GE(stats["bestCombo"].get<int>(), 2);
    EXPECT_GE(stats["damageTaken"].get<int>(), 0);
    EXPECT_EQ(stats["time"], first["gameClock"]);
    EXPECT_GT(first["sounds"].value("轻击1", 0) + first["sounds"].value("轻击2", 0), 0) << first["sounds"].dump();
}

}  // namespace
