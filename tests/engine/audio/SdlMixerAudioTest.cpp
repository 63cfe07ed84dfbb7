#include "engine/audio/SdlMixerAudio.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "engine/audio/NullAudio.h"

using eng::AudioClip;
using eng::SdlMixerAudio;
using eng::VoiceId;

namespace {

// Sets SDL_AUDIODRIVER for one test and puts back what was there.
class AudioDriver {
public:
    explicit AudioDriver(const char* name) {
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) saved_ = old;
        ::setenv("SDL_AUDIODRIVER", name, 1);
    }
    ~AudioDriver() {
        if (saved_)
            ::setenv("SDL_AUDIODRIVER", saved_->c_str(), 1);
        else
            ::unsetenv("SDL_AUDIODRIVER");
    }

private:
    std::optional<std::string> saved_;
};

// The dummy driver plays in real time to nowhere: voices start, run and end
// as on a sound card, with no sound card.
struct SdlMixerAudioTest : ::testing::Test {
    AudioDriver driver{"dummy"};
    SdlMixerAudio::Config config;
    AudioClip longClip = AudioClip::FromPcm("long", std::vector<int16_t>(SoundSynthRate() * 30, 100), SoundSynthRate());
    AudioClip shortClip = AudioClip::FromPcm("short", std::vector<int16_t>(SoundSynthRate() / 100, 100), SoundSynthRate());

    static int SoundSynthRate() { return eng::SoundSynth::kSampleRate; }

    SdlMixerAudioTest() { config.channels = 4; }
};

}  // namespace

TEST_F(SdlMixerAudioTest, PlaysStopsAndTellsWhatIsPlaying) {
    SdlMixerAudio audio(config);
    EXPECT_STREQ(audio.Driver(), "dummy");
    EXPECT_EQ(audio.Channels(), 4);
    const VoiceId a = audio.Play(longClip, 0.5f, false);
    const VoiceId b = audio.Play(longClip, 1.0f, true);
    ASSERT_TRUE(a);
    ASSERT_TRUE(b);
    EXPECT_NE(a, b);
    EXPECT_TRUE(audio.IsPlaying(a));
    EXPECT_TRUE(audio.IsPlaying(b));
    EXPECT_EQ(audio.Playing(), 2);

    audio.Stop(a);
    EXPECT_FALSE(audio.IsPlaying(a));
    EXPECT_TRUE(audio.IsPlaying(b));
    // A stopped or unknown voice is ignored by every call.
    audio.Stop(a);
    audio.SetVolume(a, 0.3f);
    audio.SetVolume(VoiceId{}, 0.3f);
    EXPECT_FALSE(audio.IsPlaying(VoiceId{}));
    audio.SetVolume(b, 0.2f);
    audio.SetMasterVolume(0.5f);
    EXPECT_TRUE(audio.IsPlaying(b));
}

TEST_F(SdlMixerAudioTest, ASoundEndsByItself) {
    SdlMixerAudio audio(config);
    const VoiceId v = audio.Play(shortClip, 1, false);
    ASSERT_TRUE(v);
    // 10 ms of sound: it is over well within two seconds of real time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (audio.IsPlaying(v) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    audio.Update(0.1f);
    EXPECT_FALSE(audio.IsPlaying(v));
    EXPECT_EQ(audio.Playing(), 0);
}

TEST_F(SdlMixerAudioTest, WhenEveryChannelIsBusyTheOldestSoundThatDoesNotLoopMakesWay) {
    SdlMixerAudio audio(config);
    const VoiceId music = audio.Play(longClip, 1, true);  // oldest of all, but a loop
    const VoiceId first = audio.Play(longClip, 1, false);
    const VoiceId second = audio.Play(longClip, 1, false);
    const VoiceId third = audio.Play(longClip, 1, false);
    const VoiceId fourth = audio.Play(longClip, 1, false);  // channels full: takes `first`'s
    ASSERT_TRUE(fourth);
    EXPECT_TRUE(audio.IsPlaying(music));
    EXPECT_FALSE(audio.IsPlaying(first));
    EXPECT_TRUE(audio.IsPlaying(second));
    EXPECT_TRUE(audio.IsPlaying(third));
    EXPECT_TRUE(audio.IsPlaying(fourth));
    const VoiceId fifth = audio.Play(longClip, 1, false);
    EXPECT_FALSE(audio.IsPlaying(second));
    EXPECT_TRUE(audio.IsPlaying(fifth));
}

TEST_F(SdlMixerAudioTest, LoopsAreNeverCutForANewSound) {
    SdlMixerAudio audio(config);
    VoiceId loops[4];
    for (VoiceId& v : loops) v = audio.Play(longClip, 1, true);
    EXPECT_FALSE(audio.Play(shortClip, 1, false)) << "no channel to take";
    for (VoiceId v : loops) EXPECT_TRUE(audio.IsPlaying(v));
}

TEST_F(SdlMixerAudioTest, PlaysClipsOfOtherFormatsAndClipsWithoutSamples) {
    // The clips outlive the device, whose thread reads them while they play.
    const AudioClip stereo = AudioClip::FromPcm("stereo", std::vector<int16_t>(44100 * 2 * 2, 50), 44100, 2);
    const AudioClip named{"placeholder", 3.0f};  // a length and no samples
    SdlMixerAudio audio(config);
    const VoiceId a = audio.Play(stereo, 1, false);
    const VoiceId b = audio.Play(named, 1, false);
    EXPECT_TRUE(audio.IsPlaying(a));
    EXPECT_TRUE(audio.IsPlaying(b));
    // Played again, the cached chunks serve.
    EXPECT_TRUE(audio.IsPlaying(audio.Play(stereo, 1, false)));
}

TEST(SdlMixerAudio, WithoutADeviceFallsBackToTheNullBackendAndSaysSoOnce) {
    AudioDriver driver("no-such-driver");
    std::ostringstream log;
    std::unique_ptr<eng::AudioBackend> backend = SdlMixerAudio::OpenOrNull(log);
    ASSERT_NE(backend, nullptr);
    EXPECT_NE(dynamic_cast<eng::NullAudio*>(backend.get()), nullptr);
    const std::string said = log.str();
    EXPECT_NE(said.find("without sound"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_THROW(SdlMixerAudio{}, std::runtime_error);
}

// SDL audio may stay started after a device fails to open; the next open
// still starts the driver asked for.
TEST(SdlMixerAudio, AFailedOpenLeavesTheNextOneFree) {
    {
        AudioDriver driver("disk");
        ::setenv("SDL_DISKAUDIOFILE", "/nonexistent-folder/brawl-audio.raw", 1);
        std::ostringstream log;
        EXPECT_NE(dynamic_cast<eng::NullAudio*>(SdlMixerAudio::OpenOrNull(log).get()), nullptr) << "the disk file opened";
    }
    // Were the disk driver still the one started, it would write here, not in the working folder.
    const std::string file = ::testing::TempDir() + "brawl-stale-audio.raw";
    ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    AudioDriver driver("dummy");
    std::ostringstream log;
    auto backend = SdlMixerAudio::OpenOrNull(log);
    auto* mixer = dynamic_cast<SdlMixerAudio*>(backend.get());
    EXPECT_NE(mixer, nullptr) << log.str();
    if (mixer) {
        EXPECT_STREQ(mixer->Driver(), "dummy");
    }
    backend.reset();
    ::unsetenv("SDL_DISKAUDIOFILE");
    std::remove(file.c_str());
}

TEST(SdlMixerAudio, OpensOnTheDummyAndDiskDrivers) {
    for (const char* name : {"dummy", "disk"}) {
        SCOPED_TRACE(name);
        AudioDriver driver(name);
        const AudioClip clip = AudioClip::FromPcm("x", std::vector<int16_t>(22050, 1000));  // outlives the device
        const std::string file = ::testing::TempDir() + "brawl-disk-audio-" + std::to_string(::getpid()) + ".raw";
        ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);  // the disk driver writes here, not in the working folder
        std::ostringstream log;
        auto backend = SdlMixerAudio::OpenOrNull(log);
        EXPECT_EQ(log.str(), "");
        auto* mixer = dynamic_cast<SdlMixerAudio*>(backend.get());
        ASSERT_NE(mixer, nullptr);
        EXPECT_STREQ(mixer->Driver(), name);
        EXPECT_TRUE(mixer->IsPlaying(mixer->Play(clip, 1, false)));
        backend.reset();
        ::unsetenv("SDL_DISKAUDIOFILE");
        std::remove(file.c_str());
    }
}
