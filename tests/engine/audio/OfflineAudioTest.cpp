// --audio-out's backend: the mixer rendered by the game's frames into a WAV
// file, the same on every run.

#include "engine/audio/OfflineAudio.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

std::vector<char> Bytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

uint32_t U32(const std::vector<char>& b, size_t at) {
    uint32_t v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

class OfflineAudioTest : public ::testing::Test {
protected:
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("brawl-wav-" + std::to_string(::getpid()));
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Two seconds of frames of 1/60 s with a hit every half second.
    std::vector<char> Run(const std::string& name) {
        const auto path = dir / name;
        eng::AudioClip hit = eng::AudioClip::FromPcm("hit", std::vector<int16_t>(2000, 20000), 22050);
        {
            eng::OfflineAudio out(path.string());
            for (int frame = 0; frame < 120; ++frame) {
                if (frame % 30 == 0) out.Play(hit, 1, false);
                out.Update(1.0f / 60);
            }
            out.Close();
        }
        return Bytes(path);
    }
};

TEST_F(OfflineAudioTest, WritesEveryFrameOfSoundAsAWholeWavFile) {
    const std::vector<char> wav = Run("a.wav");
    ASSERT_GE(wav.size(), 44u);
    EXPECT_EQ(std::string(wav.data(), 4), "RIFF");
    EXPECT_EQ(std::string(wav.data() + 8, 4), "WAVE");
    EXPECT_EQ(U32(wav, 24), 22050u) << "sample rate";
    // 120 frames of 1/60 s are two seconds to the sample: no frame's remainder is lost.
    EXPECT_EQ(U32(wav, 40), 2u * 22050 * 2) << "data bytes";
    EXPECT_EQ(U32(wav, 4), 36u + 2 * 22050 * 2);
    EXPECT_EQ(wav.size(), 44u + 2 * 22050 * 2);
}

TEST_F(OfflineAudioTest, TheSamePlaysGiveTheSameFile) { EXPECT_EQ(Run("a.wav"), Run("b.wav")); }

TEST_F(OfflineAudioTest, AFileThatCannotBeMadeIsAnError) {
    EXPECT_THROW(eng::OfflineAudio((dir / "no-such-folder" / "x.wav").string()), std::runtime_error);
}

}  // namespace
