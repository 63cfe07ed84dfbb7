/*
 * Checks the synthesiser that turns JSON descriptions of sounds and music into samples, from two
 * sides. The first tests share one rendering of the game's own folder, held by GameSounds, and
 * measure the 16-bit clips found in its library. The later tests build small descriptions with
 * Parse, One or Tune, render them straight to float samples with a SoundSynth, and measure level,
 * rough pitch and brightness instead of comparing against stored audio. A sound that plays another
 * sound needs that one rendered earlier on the same synth, so the order of calls matters there.
 */
#include "engine/audio/SoundSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioLibrary.h"
#include "engine/audio/SoundError.h"
#include "engine/audio/SoundLoader.h"
#include "engine/content/ContentFiles.h"
#include "engine/content/AssetCatalog.h"

using eng::AudioClip;
using eng::AudioLibrary;
using eng::SoundLoader;
using eng::SoundSet;
using eng::SoundSynth;

namespace {

constexpr float kRate = SoundSynth::kSampleRate;


// Reads and checks a description the way a file would be. The made-up file name goes into the set
// and comes back in errors, which ASilentSoundIsAnErrorNamingIt relies on.
SoundSet Parse(const std::string& text) {
    SoundSet set;
    SoundLoader::ReadText(text, "sounds/test.json", set);
    SoundLoader::Check(set);
    return set;
}

/// One sound from its layers' JSON.
eng::SoundDesc One(const std::string& body) { return Parse(R"({ "sounds": { "s": )" + body + " } }").sounds.at(0); }

// Root mean square of the samples in [from, to). The end is clamped to the vector, so the default
// covers everything, and an empty range gives 0 instead of dividing by zero.
double Rms(const std::vector<float>& v, size_t from = 0, size_t to = SIZE_MAX) {
    to = std::min(to, v.size());
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += static_cast<double>(v[i]) * v[i];
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0;
}

/// Sign changes per second: a rough pitch.
double Crossings(const std::vector<float>& v, size_t from, size_t to) {
    // A sine crosses zero twice a cycle, so the result is about twice the frequency: 441 Hz gives
    // 882. Unlike in Rms the end is not clamped, so it must not exceed v.size(), and it must be
    // greater than the start.
    int n = 0;
    for (size_t i = from + 1; i < to; ++i) n += (v[i - 1] < 0) != (v[i] < 0);
    return n * kRate / static_cast<double>(to - from);
}

/// Mean size of the step from one sample to the next, against the level: how bright a sound is.
double Brightness(const std::vector<float>& v) {
    // Dividing by the level makes loud and quiet sounds comparable. It needs at least two samples
    // and a signal that is not silent, or a divisor becomes zero.
    double sum = 0;
    for (size_t i = 1; i < v.size(); ++i) sum += std::fabs(v[i] - v[i - 1]);
    return sum / static_cast<double>(v.size() - 1) / Rms(v);
}

// Every clip of the game's folder, rendered once for the tests that look at them.
struct GameSounds {
    SoundSet set;
    AudioLibrary library;
    eng::AssetCatalog catalog;
    // The set is read in the initialiser list and rendered in the body, when library and catalog
    // already exist to be filled.
    GameSounds() : set(SoundLoader::ReadFolder(eng::ContentFiles::Shipped(), "sounds")) { SoundLoader::Render(set, library, &catalog); }
    static const GameSounds& Get() {
        // Built on the first call and shared by the tests after it. It is const, so no test can
        // change what another one sees.
        static const GameSounds sounds;
        return sounds;
    }
};

}  // namespace

// ---- The game's sounds ----------------------------------------------------

TEST(SoundSynth, EveryGameSoundRendersAudibleUnclippedAndAsLongAsDescribed) {
    const GameSounds& g = GameSounds::Get();
    for (const eng::SoundDesc& d : g.set.sounds) {
        SCOPED_TRACE(d.name);
        const AudioClip* clip = g.library.Find(d.name);
        ASSERT_NE(clip, nullptr);
        EXPECT_TRUE(g.catalog.Has(eng::AssetKind::Clip, d.name));
        EXPECT_EQ(clip->sampleRate, SoundSynth::kSampleRate);
        EXPECT_EQ(clip->channels, 1);
        ASSERT_FALSE(clip->samples.empty());

        // Its length: the explicit one, or its layers' end (at least that of
        // a sound it plays); never past the 5 s a one-shot sound lives.
        bool playsClips = false;
        // A layer playing a clip at rate 2 needs half that clip's time. The test asks for at least
        // this much, not exactly this much, because other layers may end later.
        for (const eng::SynthLayer& L : d.layers)
            if (L.wave == eng::SynthWave::Clip) {
                playsClips = true;
                if (d.length == 0) {
                    EXPECT_GE(clip->length, g.library.Find(L.clip)->length / L.clipRate - 0.01f) << L.clip;
                }
            }
        if (d.length > 0) {
            EXPECT_NEAR(clip->length, d.length, 1.0f / kRate);
        } else if (!playsClips) {
            // Length is asked of a new synth that has rendered nothing, so sounds with clip layers
            // are kept out of this branch.
            EXPECT_NEAR(clip->length, SoundSynth().Length(d), 1.0f / kRate);
        }
        EXPECT_GT(clip->length, 0.01f);
        EXPECT_LE(clip->length, 5.0f) << "a one-shot sound is destroyed after 5 seconds";

        // Audible, and its peak where the description puts it.
        int peak = 0;
        double sum = 0;
        // Counts the longest run of consecutive samples at full scale. A peak may touch the limit
        // for one or two samples; three in a row fail as a flattened wave. Widening to int first
        // keeps the absolute value of -32768 in range.
        size_t longestFull = 0, run = 0;
        for (int16_t s : clip->samples) {
            const int a = std::abs(static_cast<int>(s));
            peak = std::max(peak, a);
            sum += static_cast<double>(s) * s;
            run = a >= 32767 ? run + 1 : 0;
            longestFull = std::max(longestFull, run);
        }
        const double rms = std::sqrt(sum / static_cast<double>(clip->samples.size())) / 32767.0;
        EXPECT_GT(rms, 0.02) << "near silent";
        EXPECT_NEAR(peak / 32767.0, d.peak, 0.01);
        EXPECT_LE(longestFull, 2u) << "held at full scale: clipped";
        // Starts from silence and ends in it: no click at either end.
        EXPECT_LT(std::abs(clip->samples.front()), 3000);
        EXPECT_LT(std::abs(clip->samples.back()), 300);
    }
}

TEST(SoundSynth, EveryGameTrackLoopsAtItsLengthAndJoinsWithoutAClick) {
    const GameSounds& g = GameSounds::Get();
    // Exactly two tracks are required here because the end of the test sorts them into stage and
    // boss by one name comparison.
    ASSERT_EQ(g.set.tracks.size(), 2u);
    for (const eng::MusicTrack& t : g.set.tracks) {
        SCOPED_TRACE(t.name);
        const AudioClip* clip = g.library.Find(t.name);
        ASSERT_NE(clip, nullptr);
        EXPECT_TRUE(g.catalog.Has(eng::AssetKind::Clip, t.name));
        // Steps divided by steps per beat gives beats, and 60 / bpm is the length of a beat: 8
        // steps at 120 bpm with 4 steps per beat last 1 s. The clip must match to the sample,
        // since a longer or shorter one would drift from the beat as it loops.
        const double seconds = t.steps * 60.0 / t.bpm / t.stepsPerBeat;
        EXPECT_EQ(clip->samples.size(), static_cast<size_t>(std::llround(seconds * kRate)));
        EXPECT_GE(t.bpm, 120.0f);
        EXPECT_GE(clip->length, 10.0f) << "long enough not to grate";

        const std::vector<int16_t>& s = clip->samples;
        const size_t n = s.size();
        // The step across the join is no bigger than the steps around it.
        int around = 0;
        // Takes the largest of the 63 steps at each end. The join below is held to that, or to 200
        // where the music is so quiet that its own steps are smaller.
        for (size_t i = 1; i < 64; ++i) {
            around = std::max(around, std::abs(s[i] - s[i - 1]));
            around = std::max(around, std::abs(s[n - i] - s[n - i - 1]));
        }
        EXPECT_LE(std::abs(s.front() - s.back()), std::max(around, 200)) << "a click where the loop joins";
        int peak = 0;
        for (int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
        EXPECT_NEAR(peak / 32767.0, t.peak, 0.01);
    }
    const eng::MusicTrack* stage = nullptr;
    const eng::MusicTrack* boss = nullptr;
    // Whichever track is not music_stage becomes boss, so the assertion below fails if the stage
    // track is missing or renamed.
    for (const eng::MusicTrack& t : g.set.tracks) (t.name == "music_stage" ? stage : boss) = &t;
    ASSERT_TRUE(stage && boss);
    EXPECT_LE(stage->bpm, 140.0f);
    EXPECT_GT(boss->bpm, stage->bpm) << "the boss's music drives harder";
}

TEST(SoundSynth, RendersTheSameSamplesEveryTime) {
    AudioLibrary again;
    // Renders the shared set into a second library, with no catalog to record names in. The
    // samples are compared for exact equality, so any randomness or state left over from an
    // earlier rendering would show.
    SoundLoader::Render(GameSounds::Get().set, again, nullptr);
    const AudioLibrary& first = GameSounds::Get().library;
    ASSERT_EQ(again.Names(), first.Names());
    for (const std::string& name : first.Names()) EXPECT_EQ(again.Find(name)->samples, first.Find(name)->samples) << name;
}

// ---- Rendering, on small descriptions -------------------------------------

TEST(SoundSynth, NoiseDependsOnItsSeedOnly) {
    const std::string layer = R"({ "wave": "noise", "length": 0.1, "seed": SEED })";
    auto with = [&](const char* seed) {
        std::string l = layer;
        // Swaps the four letters of the placeholder for the seed. Each call renders on a new
        // synth, so equal results cannot come from shared state.
        l.replace(l.find("SEED"), 4, seed);
        return SoundSynth().RenderSound(One(R"({ "layers": [ )" + l + " ] }"));
    };
    EXPECT_EQ(with("5"), with("5"));
    EXPECT_NE(with("5"), with("6"));
}

TEST(SoundSynth, LengthFollowsLayersReleaseRepeatsAndEcho) {
    struct Case {
        const char* what;
        const char* body;
        float seconds;
    };
    // Expected lengths come from the latest end: gate 0.2 plus release 0.1 is 0.3; a start at 0.5
    // plus 0.1 is 0.6; the fourth repeat starts at 3 * 0.2 = 0.6 and ends at 0.7; an echo without
    // feedback adds its delay once, 0.1 + 0.3 = 0.4. An explicit length wins over the layers,
    // cutting 2 s to 0.25.
    const Case cases[] = {
        {"gate and release", R"({ "layers": [ { "wave": "noise", "length": 0.2, "env": [0, 0, 1, 0.1] } ] })", 0.3f},
        {"a late layer", R"({ "layers": [ { "wave": "noise", "length": 0.1, "env": [0, 0, 1, 0] },
                                          { "wave": "noise", "start": 0.5, "length": 0.1, "env": [0, 0, 1, 0] } ] })", 0.6f},
        {"repeats", R"({ "layers": [ { "wave": "noise", "length": 0.1, "env": [0, 0, 1, 0], "repeat": { "count": 4, "every": 0.2 } } ] })",
         0.7f},
        {"explicit", R"({ "length": 0.25, "layers": [ { "wave": "noise", "length": 2 } ] })", 0.25f},
        {"an echo without feedback", R"({ "echo": { "delay": 0.3, "feedback": 0, "mix": 0.5 },
                                          "layers": [ { "wave": "noise", "length": 0.1, "env": [0, 0, 1, 0] } ] })", 0.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<float> v = SoundSynth().RenderSound(One(c.body));
        EXPECT_NEAR(static_cast<float>(v.size()) / kRate, c.seconds, 1.5f / kRate);
    }
}

TEST(SoundSynth, EnvelopeShapesTheSound) {
    const std::vector<float> v = SoundSynth().RenderSound(
        One(R"({ "layers": [ { "wave": "noise", "start": 0.1, "length": 0.3, "env": [0.05, 0.05, 0.25, 0.1] } ] })"));
    // The layer starts at 0.1 s, reaches full level at 0.15, settles to a quarter by 0.2, is let
    // go at 0.4 and ends at 0.5. Each window below lies inside one of these stretches.
    const auto at = [](float s) { return static_cast<size_t>(s * kRate); };
    EXPECT_EQ(Rms(v, 0, at(0.1f)), 0.0) << "silent before its start";
    const double attack = Rms(v, at(0.1f), at(0.12f)), full = Rms(v, at(0.15f), at(0.16f));
    const double sustain = Rms(v, at(0.25f), at(0.35f)), tail = Rms(v, at(0.47f), at(0.5f));
    EXPECT_LT(attack, full);
    // The window for full level already lies in the decay, so the ratio comes out near 0.25 but
    // not exactly there.
    EXPECT_NEAR(sustain / full, 0.25, 0.1);
    EXPECT_LT(tail, sustain * 0.2);
}

TEST(SoundSynth, PitchSweepsAndFiltersDoWhatTheySay) {
    SoundSynth synth;
    const std::vector<float> fall =
        synth.RenderSound(One(R"({ "layers": [ { "wave": "sine", "freq": [2000, 100], "length": 1, "env": [0, 0, 1, 0] } ] })"));
    // The sweep covers a ratio of 20, but each window of 2000 samples spans part of it, so a
    // factor of 5 is asked for.
    EXPECT_GT(Crossings(fall, 0, 2000), 5 * Crossings(fall, fall.size() - 2000, fall.size()));

    const std::vector<float> tone =
        synth.RenderSound(One(R"({ "layers": [ { "wave": "sine", "freq": 441, "length": 1, "env": [0, 0, 1, 0] } ] })"));
    EXPECT_NEAR(Crossings(tone, 0, tone.size()), 882, 10);

    // The extra JSON is added after a fixed seed, so the variants filter the same noise and differ
    // in nothing else.
    const auto noise = [&](const std::string& extra) {
        return synth.RenderSound(One(R"({ "layers": [ { "wave": "noise", "length": 0.5, "seed": 3)" + extra + " } ] }"));
    };
    const double white = Brightness(noise("")), low = Brightness(noise(R"(, "lowpass": 300)"));
    const double high = Brightness(noise(R"(, "highpass": 5000)"));
    EXPECT_LT(low, white * 0.3) << "a low-pass dulls noise";
    EXPECT_GT(high, white * 1.1) << "a high-pass sharpens it";
    EXPECT_LT(Brightness(noise(R"(, "bandpass": { "freq": 500, "q": 8 })")), white * 0.3);
}

TEST(SoundSynth, AClipLayerPlaysTheOtherSound) {
    const SoundSet set = Parse(R"({ "sounds": {
        "base": { "layers": [ { "wave": "saw", "freq": 300, "length": 0.2 } ] },
        "copy": { "layers": [ { "clip": "base" } ] },
        "octave": { "layers": [ { "clip": "base", "rate": 2 } ] } } })");
    SoundSynth synth;
    // Must come before the two sounds below: their clip layers look up "base" in this same synth.
    // The last line shows that a synth without it throws.
    const std::vector<float>& base = synth.Render(set.sounds[0]);
    const std::vector<float> copy = synth.RenderSound(set.sounds[1]);
    const std::vector<float> octave = synth.RenderSound(set.sounds[2]);
    ASSERT_GE(copy.size(), base.size()) << "the copy's release follows the other sound";
    // Compares every 97th sample and stops 300 short of the end, where the release shapes the
    // copy. Adding 300 to i, not subtracting it from the size, avoids wrapping below zero on a
    // short sound.
    for (size_t i = 0; i + 300 < base.size(); i += 97) EXPECT_NEAR(copy[i], base[i], 0.02f) << i;
    EXPECT_NEAR(static_cast<float>(octave.size()), base.size() / 2.0f, 300.0f) << "twice as fast, half as long";
    EXPECT_THROW(SoundSynth().RenderSound(set.sounds[1]), eng::SoundError) << "the other sound is not rendered yet";
}

TEST(SoundSynth, ASilentSoundIsAnErrorNamingIt) {
    try {
        SoundSynth().RenderSound(One(R"({ "layers": [ { "wave": "noise", "length": 0.2, "gain": 0 } ] })"));
        FAIL() << "rendered silence";
    } catch (const eng::SoundError& e) {
        EXPECT_EQ(e.File(), "sounds/test.json");
        EXPECT_EQ(e.Clip(), "s");
        EXPECT_NE(std::string(e.what()).find("renders silent"), std::string::npos);
    }
}

// ---- Music ----------------------------------------------------------------

namespace {
// A bar of 8 steps at 120 bpm: 8 steps of 0.125 s.
std::string Tune(const std::string& instrument, const std::string& line, const std::string& echo = "") {
    // The echo text lands inside the instrument object just before "layers", so it must be empty
    // or end with a comma. The line needs eight steps: 2 beats of 4 steps.
    return R"({ "music": { "tune": { "bpm": 120, "beatsPerBar": 2, "stepsPerBeat": 4, "instruments": { "i": { )" + echo +
           R"("layers": [ )" + instrument + R"( ] } }, "patterns": { "p": { "i": ")" + line + R"(" } }, "sequence": ["p"] } } })";
}
}  // namespace

TEST(SoundSynth, NotesStartOnTheirStepsAtTheirPitch) {
    const SoundSet set = Parse(Tune(R"({ "wave": "sine", "length": 0.05, "env": [0, 0, 1, 0] })", ". . A4 . . . A5 ."));
    const std::vector<float> v = SoundSynth().RenderTrack(set.tracks.at(0));
    ASSERT_EQ(v.size(), static_cast<size_t>(kRate));  // 8 steps of 0.125 s
    const size_t step = static_cast<size_t>(kRate / 8);
    // The note sits on the third step, index 2, so it starts at 0.25 s. The window ends one sample
    // early because step is rounded down.
    EXPECT_EQ(Rms(v, 0, 2 * step - 1), 0.0);
    EXPECT_GT(Rms(v, 2 * step + 10, 2 * step + 1000), 0.1);
    // One crossing more or less in a window this short changes the result by kRate / 1100, hence
    // the wide tolerance.
    EXPECT_NEAR(Crossings(v, 2 * step, 2 * step + 1100), 880, 60) << "A4 is 440 Hz";
    EXPECT_NEAR(Crossings(v, 6 * step, 6 * step + 1100), 1760, 90) << "A5 is 880 Hz";
}

TEST(SoundSynth, WhatRingsPastTheEndSoundsAtTheStart) {
    // A note held over the loop's end, releasing slowly, with an echo: a track
    // that stopped at its end would jump from the note to silence.
    const SoundSet set = Parse(Tune(R"({ "wave": "sine", "env": [0.01, 0, 1, 0.3] })", ". . . . . . E4 -",
                                    R"("echo": { "delay": 0.2, "feedback": 0.4, "mix": 0.5 }, )"));
    const std::vector<float> v = SoundSynth().RenderTrack(set.tracks.at(0));
    ASSERT_EQ(v.size(), static_cast<size_t>(kRate));
    // The first six steps are rests, so sound here can come only from the release and echo of the
    // note at the end, folded back to the start.
    EXPECT_GT(Rms(v, 0, 500), 0.05) << "the tail went round to the start";
    float step = 0;
    for (size_t i = 1; i < v.size(); ++i) step = std::max(step, std::fabs(v[i] - v[i - 1]));
    EXPECT_LE(std::fabs(v.front() - v.back()), step * 1.01f) << "the join is as smooth as the rest";
}
