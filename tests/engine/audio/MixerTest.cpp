// The software mixer behind the device and --audio-out: gains, the limiter
// on the master bus, and which sound gives way when every voice is busy.

#include "engine/audio/Mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

using eng::AudioClip;
using eng::Mixer;
using eng::MixSettings;
using eng::SoundBus;
using eng::VoiceId;

namespace {

// Clips from Level and the mixers share this rate, so one clip sample lasts one output sample and
// the tests can count samples exactly.
constexpr int kRate = 22050;

// A clip of constant `level` (0..1 of full scale), `seconds` long.
AudioClip Level(const char* name, float level, float seconds, SoundBus bus = SoundBus::Effects) {
    // Both conversions cut off the fraction: level 0.9 becomes the sample value 29490, and 0.1 s
    // becomes 2205 samples.
    std::vector<int16_t> s(static_cast<size_t>(seconds * kRate), static_cast<int16_t>(level * 32767));
    AudioClip c = AudioClip::FromPcm(name, std::move(s), kRate);
    c.bus = bus;
    return c;
}

std::vector<int16_t> Render(Mixer& m, size_t n) {
    std::vector<int16_t> out(n);
    m.Render(out.data(), n);
    return out;
}

int Peak(const std::vector<int16_t>& s) {
    int p = 0;
    // Widened to int before abs, so -32768 gives 32768, which an int16_t could not hold.
    for (int16_t x : s) p = std::max(p, std::abs(static_cast<int>(x)));
    return p;
}

TEST(Mixer, TheLimiterHoldsAPileOfLoudHitsUnderTheCeiling) {
    Mixer m(kRate, 32);
    MixSettings mix;
    mix.ceiling = 0.89f;
    m.SetMix(mix);
    const AudioClip hit = Level("hit", 0.9f, 0.3f);
    // Twelve hits of 0.9 add up to 10.8 times full scale before any gain. Each lasts 6615 samples
    // and only 5512 are rendered, so all of them sound throughout.
    for (int i = 0; i < 12; ++i) m.Play(hit, 1, false);
    const auto out = Render(m, kRate / 4);
    EXPECT_LE(Peak(out), static_cast<int>(0.89f * 32767) + 1);
    EXPECT_GT(Peak(out), static_cast<int>(0.8f * 32767)) << "limited, not silenced";
    // No sample may sit at the int16 maximum, which is where a sum that was merely clipped would
    // end up.
    EXPECT_EQ(std::count(out.begin(), out.end(), int16_t{32767}), 0);
}

TEST(Mixer, UnderTheCeilingASoundPassesAtItsGains) {
    Mixer m(kRate, 4);
    MixSettings mix;
    mix.busGain[static_cast<size_t>(SoundBus::Music)] = 0.5f;
    m.SetMix(mix);
    m.SetBusVolume(SoundBus::Music, 0.5f);  // the player's volume multiplies the mix's gain
    m.SetMasterVolume(0.8f);
    const AudioClip song = Level("song", 0.5f, 1, SoundBus::Music);
    m.Play(song, 1, true);
    const auto out = Render(m, 2000);
    // Clip level, mix gain, bus volume and master volume multiply to 0.1 of full scale, about
    // 3277. Only the last sample is checked, so the test says nothing about how the gain begins.
    EXPECT_NEAR(out.back(), 0.5f * 0.5f * 0.5f * 0.8f * 32767, 40);
}

TEST(Mixer, WhenEveryVoiceIsBusyTheOldestThatDoesNotLoopGivesWay) {
    Mixer m(kRate, 3);
    const AudioClip song = Level("song", 0.1f, 1, SoundBus::Music);
    const AudioClip hit = Level("hit", 0.1f, 1);
    const VoiceId music = m.Play(song, 1, true);
    const VoiceId first = m.Play(hit, 1, false);
    const VoiceId second = m.Play(hit, 1, false);
    // The three voices are taken, so this one needs a place. `music` is older than `first` but
    // loops, so `first` is cut. Its id must then read as not playing, even though a new sound has
    // taken over.
    const VoiceId third = m.Play(hit, 1, false);
    EXPECT_TRUE(m.IsPlaying(music));
    EXPECT_FALSE(m.IsPlaying(first));
    EXPECT_TRUE(m.IsPlaying(second));
    EXPECT_TRUE(m.IsPlaying(third));

    Mixer loops(kRate, 2);
    loops.Play(song, 1, true);
    loops.Play(song, 1, true);
    EXPECT_FALSE(loops.Play(hit, 1, false)) << "loops are never cut for a hit";
}

TEST(Mixer, ASoundEndsAtItsLastSampleAndALoopGoesOn) {
    Mixer m(kRate, 4);
    const AudioClip hit = Level("hit", 0.5f, 0.1f);
    const VoiceId once = m.Play(hit, 1, false);
    const VoiceId loop = m.Play(hit, 1, true);
    // Rendering is what moves time on here; the samples are dropped. 2204 of the 2205 samples
    // leave the hit one short of its end, and the next two carry it past.
    Render(m, kRate / 10 - 1);
    EXPECT_TRUE(m.IsPlaying(once));
    Render(m, 2);
    EXPECT_FALSE(m.IsPlaying(once));
    EXPECT_TRUE(m.IsPlaying(loop));
    EXPECT_EQ(m.Playing(), 1);
}

TEST(Mixer, ClipsOfAnotherRateAndClipsWithoutSamplesLastTheirLength) {
    Mixer m(kRate, 4);
    // 4410 samples at 44100 Hz last 0.1 s, which is 2205 samples of output. The checks at 2195 and
    // 2215 leave ten samples of slack on either side for rounding in the rate conversion.
    AudioClip fast = AudioClip::FromPcm("fast", std::vector<int16_t>(44100 / 10, 1000), 44100);
    AudioClip silent{"silent", 0.1f};
    const VoiceId a = m.Play(fast, 1, false);
    const VoiceId b = m.Play(silent, 1, false);
    Render(m, kRate / 10 - 10);
    EXPECT_TRUE(m.IsPlaying(a));
    EXPECT_TRUE(m.IsPlaying(b));
    Render(m, 20);
    EXPECT_FALSE(m.IsPlaying(a));
    EXPECT_FALSE(m.IsPlaying(b));
}

}  // namespace
