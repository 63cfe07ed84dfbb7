/*
 * Checks how JSON descriptions of sounds and music become a SoundSet, and how that set becomes
 * clips in an AudioLibrary. Most tests pass text through Read, which parses it and then checks the
 * set, and compare the resulting fields or the error thrown. Small builders wrap a fragment in the
 * surrounding JSON, so a test shows only the part it is about. The folder tests use either scratch
 * files or the game's shipped "sounds" folder, so editing that content can make them fail. The
 * last tests follow a set into the library and the asset catalog, both with rendered samples and
 * with names and lengths alone.
 */
#include "engine/audio/SoundLoader.h"
#include "engine/content/ContentFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/audio/AudioLibrary.h"
#include "engine/audio/SoundError.h"
#include "engine/content/AssetCatalog.h"
#include "tests/support/ScratchFolder.h"

using eng::MusicTrack;
using eng::SoundError;
using eng::SoundLoader;
using eng::SoundSet;
using eng::SynthWave;

namespace {

// ReadText fills the set and Check then looks at it as a whole, because a layer may name a sound
// described further on, as "boom" does with "boom2". Either step can throw. The text is passed in
// directly, so `file` is only the name that errors report.
SoundSet Read(const std::string& text, const std::string& file = "sounds/test.json") {
    SoundSet set;
    SoundLoader::ReadText(text, file, set);
    SoundLoader::Check(set);
    return set;
}

// The body is pasted in as it stands, with no escaping or checking, so tests can pass faulty
// descriptions through it.
std::string Sound(const std::string& name, const std::string& body) {
    return R"({ "sounds": { ")" + name + R"(": )" + body + " } }";
}

std::string Track(const std::string& body) { return R"({ "music": { "tune": )" + body + " } }"; }

// A small valid track, with `extra` spliced in (instruments and patterns may be overridden).
std::string TrackWith(const std::string& patterns, const std::string& sequence) {
    // With one beat to a bar and four steps to a beat, a bar is four steps, and each line of a
    // pattern must be a multiple of that. At 120 bpm a step lasts 0.125 s. The kick lists no note
    // of its own while the bass lists A2, so tests can see both cases.
    return Track(R"({ "bpm": 120, "beatsPerBar": 1, "stepsPerBeat": 4,
        "instruments": { "kick": { "layers": [ { "wave": "sine", "freq": 60, "length": 0.05 } ] },
                         "bass": { "note": "A2", "layers": [ { "wave": "saw" } ] } },
        "patterns": )" + patterns + R"(, "sequence": )" + sequence + " }");
}

}  // namespace

// ---- Reading what is described -------------------------------------------

TEST(SoundLoader, ReadsLayersWithTheirParamsEnvelopeAndShaping) {
    // The three layers write the same fields in different forms: a frequency as a [from, to] pair
    // or a single number, a filter as a list of [time, value] points, and an envelope as four
    // numbers or as an object naming only some stages.
    const SoundSet set = Read(R"({ "sounds": {
        "boom": { "length": 1.5, "peak": 0.7, "echo": { "delay": 0.1 }, "layers": [
            { "wave": "sine", "freq": [200, 50], "length": 0.3, "env": [0.01, 0.2, 0.5, 0.4], "gain": 0.8 },
            { "wave": "noise", "freq": 300, "lowpass": [[0, 5000], [0.5, 200]], "bandpass": { "freq": 900, "q": 4 },
              "env": { "release": 0.2 }, "length": 0.5, "repeat": { "count": 3, "every": 0.1 }, "seed": 7 },
            { "clip": "boom2", "rate": 0.5 } ] },
        "boom2": { "comment": "a comment is allowed anywhere", "layers": [ { "wave": "crackle", "length": 0.2 } ] } } })");
    ASSERT_EQ(set.sounds.size(), 2u);
    const eng::SoundDesc& d = set.sounds[0];
    EXPECT_EQ(d.name, "boom");
    EXPECT_FLOAT_EQ(d.length, 1.5f);
    EXPECT_FLOAT_EQ(d.peak, 0.7f);
    EXPECT_FLOAT_EQ(d.echo.delay, 0.1f);
    ASSERT_EQ(d.layers.size(), 3u);

    const eng::SynthLayer& tone = d.layers[0];
    EXPECT_EQ(tone.wave, SynthWave::Sine);
    EXPECT_TRUE(tone.freq.relative) << "[from, to] sweeps over the gate";
    EXPECT_TRUE(tone.freq.logScale);
    ASSERT_EQ(tone.freq.points.size(), 2u);
    // Each point is a time and a value, so `second` is the 50 that the sweep ends on.
    EXPECT_FLOAT_EQ(tone.freq.points[1].second, 50.0f);
    EXPECT_FLOAT_EQ(tone.env.sustain, 0.5f);
    EXPECT_FLOAT_EQ(tone.env.release, 0.4f);
    EXPECT_FLOAT_EQ(tone.gain.value, 0.8f);

    const eng::SynthLayer& noise = d.layers[1];
    EXPECT_TRUE(noise.freq.set) << "a noise freq is its sample-and-hold rate";
    // A list of [time, value] points is not relative to the gate, unlike the [from, to] pair
    // above; its times are kept as written, so the second point stays at 0.5.
    EXPECT_FALSE(noise.lowpass.relative);
    ASSERT_EQ(noise.lowpass.points.size(), 2u);
    EXPECT_FLOAT_EQ(noise.lowpass.points[1].first, 0.5f);
    EXPECT_FLOAT_EQ(noise.bandQ, 4.0f);
    EXPECT_FLOAT_EQ(noise.env.attack, 0.002f) << "unlisted envelope stages keep their defaults";
    EXPECT_FLOAT_EQ(noise.env.release, 0.2f);
    EXPECT_EQ(noise.repeat.count, 3);
    EXPECT_EQ(noise.seed, 7u);
    // Neither of these layers lists a seed, so the loader has to give them different ones by
    // itself.
    EXPECT_FALSE(d.layers[0].seed == d.layers[2].seed);

    EXPECT_EQ(d.layers[2].wave, SynthWave::Clip);
    EXPECT_EQ(d.layers[2].clip, "boom2");
    EXPECT_FLOAT_EQ(d.layers[2].clipRate, 0.5f);
    EXPECT_FLOAT_EQ(set.sounds[1].layers[0].freq.value, 200.0f) << "crackle defaults to 200 clicks a second";
}

TEST(SoundLoader, FlattensPatternsIntoNotesWithHoldsChordsAndAccents) {
    // The sequence may nest lists, and ["a", "b", ["a"]] flattens to a, b, a. At four steps each,
    // the patterns begin at steps 0, 4 and 8.
    const SoundSet set = Read(TrackWith(R"({
        "a": { "kick": "X.o.", "bass": "A2 - . C3+E3" },
        "b": { "bass": "- - x Eb3!" } })", R"(["a", "b", ["a"]])"));
    ASSERT_EQ(set.tracks.size(), 1u);
    const MusicTrack& t = set.tracks[0];
    EXPECT_EQ(t.steps, 12);
    ASSERT_EQ(t.instruments.size(), 2u);
    EXPECT_EQ(t.instruments[1].note, 45) << "A2";

    using Note = std::tuple<int, int, int, int, float>;  // step, instrument, midi, gate, velocity
    std::vector<Note> got;
    // The order is checked here, before the copy is sorted, because sorting `got` would hide notes
    // that came out in the wrong order.
    for (size_t i = 0; i < t.notes.size(); ++i) {
        const eng::MusicNote& n = t.notes[i];
        got.emplace_back(n.step, n.instrument, n.midi, n.gate, n.velocity);
        if (i > 0) {
            EXPECT_LE(t.notes[i - 1].step, n.step) << "sorted by step";
        }
    }
    // Notes on the same step have no promised order among themselves, so sorting the tuples makes
    // the comparison independent of it.
    std::sort(got.begin(), got.end());
    // The chord at step 3 is held by the two dashes that open "b", so its gate is 3, covering
    // steps 3 to 5. The same chord at step 11 is the last step of the track and gets a gate of 1.
    // A plain hit has velocity 0.8, an accent 1.0 and a ghost 0.45. The kick names no note and
    // comes out as 57.
    const std::vector<Note> want = {
        {0, 0, 57, 1, 1.0f},  {0, 1, 45, 2, 0.8f},   // "X" accents; A2 held one step more
        {2, 0, 57, 1, 0.45f},                        // "o" is a ghost hit
        {3, 1, 48, 3, 0.8f},  {3, 1, 52, 3, 0.8f},   // the chord, held on into the next pattern
        {6, 1, 45, 1, 0.8f},                         // "x" plays the instrument's note
        {7, 1, 51, 1, 1.0f},                         // "!" accents a note
        {8, 0, 57, 1, 1.0f},  {8, 1, 45, 2, 0.8f},  {10, 0, 57, 1, 0.45f},
        {11, 1, 48, 1, 0.8f}, {11, 1, 52, 1, 0.8f},
    };
    EXPECT_EQ(got, want);
}

TEST(SoundLoader, ReadsTheGamesFolderAndDescribesEveryListedKey) {
    const SoundSet set = SoundLoader::ReadFolder(eng::ContentFiles::Shipped(), "sounds");
    ASSERT_FALSE(set.requiredKeys.empty()) << "keys.json lists the keys the game plays";
    std::set<std::string> names;
    // A listed key may be a sound or a music track, so the names of both are gathered before the
    // keys are looked up.
    for (const auto& d : set.sounds) names.insert(d.name);
    for (const auto& t : set.tracks) names.insert(t.name);
    for (const auto& key : set.requiredKeys) EXPECT_TRUE(names.count(key.name)) << key.name;
    // These names are asked for directly, so they must stay described even if keys.json does not
    // list them.
    for (const char* extra : {"music_stage", "music_boss", "ui_click", "ui_open", "挥拳1", "挥拳2", "重拳", "出拳风声"})
        EXPECT_TRUE(names.count(extra)) << extra;
}

TEST(SoundLoader, TheGamesMixPutsEachClipOnItsBus) {
    const SoundSet set = SoundLoader::ReadFolder(eng::ContentFiles::Shipped(), "sounds");
    // Without a mix in the folder the checks below would be looking at defaults rather than at the
    // game's own assignment.
    ASSERT_TRUE(set.hasMix);
    eng::AudioLibrary library;
    // Describe is enough here, as a clip's bus can be checked without rendering samples. The null
    // pointer leaves out the catalog.
    SoundLoader::Describe(set, library, nullptr);
    EXPECT_EQ(library.Find("music_stage")->bus, eng::SoundBus::Music);
    EXPECT_EQ(library.Find("摩托车")->bus, eng::SoundBus::Engines);
    EXPECT_EQ(library.Find("ui_click")->bus, eng::SoundBus::Ui);
    EXPECT_EQ(library.Find("重拳")->bus, eng::SoundBus::Effects);
    // Engines and traffic sit under the music; hits go over it (the limiter keeps the sum clean).
    EXPECT_LT(set.mix.Gain(eng::SoundBus::Engines), set.mix.Gain(eng::SoundBus::Music));
    EXPECT_LT(set.mix.ceiling, 1.0f);
}

// ---- Set-up errors: each names the file, the sound and the field ---------

struct BadCase {
    // Also turned into the name of the test, so it must stay unique once each character that is
    // not a letter or digit has become an underscore.
    const char* what;
    std::string text;
    // Compared exactly with SoundError::Clip() as well, when the error is of that type.
    const char* clip;     ///< expected in the message ("" for file-level errors)
    const char* field;    ///< expected in the message
    const char* message;  ///< expected in the message
};

// Holds no state of its own; it only ties the table of cases below to the test, which runs once
// for each row.
class SoundLoaderErrors : public ::testing::TestWithParam<BadCase> {};

// The error may come from parsing or from the check of the whole set, since Read does both. It is
// caught as the base type ContentError because some faults belong to the file and not to one
// sound.
TEST_P(SoundLoaderErrors, NameFileSoundAndField) {
    const BadCase& c = GetParam();
    try {
        Read(c.text, "sounds/bad.json");
        FAIL() << "accepted: " << c.what;
    } catch (const eng::ContentError& e) {
        const std::string m = e.what();
        // rfind with position 0 can match only at the start, so the message has to begin with the
        // file name.
        EXPECT_EQ(m.rfind("sounds/bad.json", 0), 0u) << m;
        EXPECT_NE(m.find(c.clip), std::string::npos) << m;
        EXPECT_NE(m.find(c.field), std::string::npos) << m;
        EXPECT_NE(m.find(c.message), std::string::npos) << m;
        // Only a SoundError carries a clip name of its own; for a plain ContentError the text of
        // the message is all there is to check.
        if (auto* s = dynamic_cast<const SoundError*>(&e)) {
            EXPECT_EQ(s->Clip(), c.clip);
        }
    }
}

// Indexes in a field path count from 0, so layers[1] is the second layer and sequence[1][1] the
// second entry of a nested list. Steps in a message count from 1: 'H2' in "A2 . H2 ." is step 3.
// The misspelt "lenght" also leaves its layer without a length, so unknown keys have to be
// reported before missing ones. In the row on differing lines, 4 and 8 steps are both whole bars,
// so only the comparison between the lines can reject them.
INSTANTIATE_TEST_SUITE_P(
    Malformed, SoundLoaderErrors,
    ::testing::Values(
        BadCase{"not JSON", "{ \"sounds\": ", "", "", "malformed JSON"},
        BadCase{"unknown top key", R"({ "sound": {} })", "", "sound", "unknown key"},
        BadCase{"unknown wave", Sound("hit", R"({ "layers": [ { "wave": "sinus", "freq": 1, "length": 1 } ] })"), "hit",
                "layers[0].wave", "unknown wave 'sinus'"},
        BadCase{"misspelt field", Sound("hit", R"({ "layers": [ { "wave": "noise", "lenght": 1 } ] })"), "hit",
                "layers[0].lenght", "unknown key"},
        BadCase{"no length", Sound("hit", R"({ "layers": [ { "wave": "noise" } ] })"), "hit", "layers[0]", "needs a \"length\""},
        BadCase{"tone without pitch", Sound("hit", R"({ "layers": [ { "wave": "noise", "length": 1 }, { "wave": "saw", "length": 1 } ] })"),
                "hit", "layers[1]", "needs a \"freq\""},
        BadCase{"no layers", Sound("hit", R"({ "layers": [] })"), "hit", "layers", "one or more layers"},
        BadCase{"peak out of range", Sound("hit", R"({ "peak": 2, "layers": [ { "wave": "noise", "length": 1 } ] })"), "hit",
                "peak", "from 0.01 to 1"},
        BadCase{"times going back", Sound("hit", R"({ "layers": [ { "wave": "sine", "freq": [[0.5, 100], [0.2, 50]], "length": 1 } ] })"),
                "hit", "layers[0].freq[1][0]", "must not go back"},
        BadCase{"wave and clip", Sound("hit", R"({ "layers": [ { "wave": "noise", "clip": "x", "length": 1 } ] })"), "hit",
                "layers[0]", "not both"},
        BadCase{"fm on a saw", Sound("hit", R"({ "layers": [ { "wave": "saw", "freq": 9, "length": 1, "fm": {} } ] })"), "hit",
                "layers[0].fm", "only a sine"},
        BadCase{"clip of nothing", Sound("hit", R"({ "layers": [ { "clip": "nowhere" } ] })"), "hit", "layers[0].clip",
                "no sound named 'nowhere'"},
        BadCase{"clips in a circle",
                R"({ "sounds": { "a": { "layers": [ { "clip": "b" } ] }, "b": { "layers": [ { "clip": "a" } ] } } })", "a", "",
                "lead back to itself"},
        BadCase{"listed key undescribed", R"({ "clips": ["boom"] })", "boom", "", "no file in the folder describes it"},
        BadCase{"track without bpm", Track(R"({ "instruments": {}, "patterns": {}, "sequence": [] })"), "tune", "", "needs a \"bpm\""},
        BadCase{"pattern for no instrument", TrackWith(R"({ "a": { "drum": "x..." } })", R"(["a"])"), "tune", "patterns.a.drum",
                "no instrument named 'drum'"},
        BadCase{"bad step", TrackWith(R"({ "a": { "bass": "A2 . H2 ." } })", R"(["a"])"), "tune", "patterns.a.bass",
                "step 3: 'H2'"},
        BadCase{"line not whole bars", TrackWith(R"({ "a": { "kick": "x.." } })", R"(["a"])"), "tune", "patterns.a.kick",
                "whole number of bars"},
        BadCase{"lines of a pattern differ", TrackWith(R"({ "a": { "kick": "x...", "bass": "A2 . . . A2 . . ." } })", R"(["a"])"),
                "tune", "patterns.a.bass", "other lines have 4"},
        BadCase{"sequence names no pattern", TrackWith(R"({ "a": { "kick": "x..." } })", R"(["a", ["a", "c"]])"), "tune",
                "sequence[1][1]", "no pattern named 'c'"},
        BadCase{"unknown bus", R"({ "mix": { "buses": { "voice": { "gain": 1 } } } })", "", "mix.buses.voice", "no such bus"},
        BadCase{"clip on two buses",
                R"({ "mix": { "buses": { "music": { "clips": ["a"] }, "ui": { "clips": ["a"] } } } })", "", "mix.buses",
                "'a' is on two buses"},
        BadCase{"bus gain out of range", R"({ "mix": { "buses": { "music": { "gain": 2 } } } })", "", "mix.buses.music.gain",
                "from 0 to 1"},
        BadCase{"bus of an undescribed clip", R"({ "mix": { "buses": { "engines": { "clips": ["truck"] } } } })", "truck",
                "buses.engines", "no file in the folder describes it"},
        BadCase{"silent sequence", TrackWith(R"({ "a": { "kick": "...." } })", R"(["a"])"), "tune", "", "plays no notes"}),
    [](const ::testing::TestParamInfo<BadCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "fm on a saw"
        // becomes "fm_on_a_saw". The cast to unsigned char is needed because isalnum is undefined
        // for negative values other than EOF.
        std::string name = info.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST(SoundLoader, ASoundDescribedTwiceNamesBothFiles) {
    test::ScratchFolder folder("sounds-twice");
    // Each file is valid by itself; the clash appears only when both go into the same set.
    folder.Write("a.json", Sound("hit", R"({ "layers": [ { "wave": "noise", "length": 0.1 } ] })"));
    folder.Write("b.json", Sound("hit", R"({ "layers": [ { "wave": "noise", "length": 0.2 } ] })"));
    folder.Write("notes.txt", "not a description: ignored");
    try {
        SoundLoader::ReadFolder(eng::ContentFiles(folder.Path()), "");
        FAIL() << "accepted a name described twice";
    } catch (const SoundError& e) {
        // The error is charged to b.json, the second to describe "hit", so the folder has to be
        // read in name order. The earlier file appears only in the message text.
        EXPECT_EQ(e.File(), (folder.Path() / "b.json").generic_string());
        EXPECT_NE(std::string(e.what()).find((folder.Path() / "a.json").generic_string()), std::string::npos) << e.what();
    }
}

TEST(SoundLoader, LoadFolderRendersIntoTheLibraryAndRegistersEveryName) {
    test::ScratchFolder folder("sounds-load");
    // Lists one sound and one track as required, so loading also depends on both files below being
    // found and read.
    folder.Write("keys.json", R"({ "clips": ["hit", "tune"] })");
    folder.Write("hit.json", Sound("hit", R"({ "layers": [ { "wave": "noise", "length": 0.1 } ] })"));
    folder.Write("tune.json", TrackWith(R"({ "a": { "kick": "x.x." } })", R"(["a"])"));
    eng::AudioLibrary library;
    eng::AssetCatalog catalog;
    // Covers the whole path in one call: read the folder, check it, render into the library and
    // register the names in the catalog. The empty subfolder name means the root of the content
    // files.
    const SoundLoader::Stats stats = SoundLoader::LoadFolder(eng::ContentFiles(folder.Path()), "", library, &catalog);
    EXPECT_EQ(stats.sounds, 1);
    EXPECT_EQ(stats.tracks, 1);
    // Sounds and tracks are counted apart in the stats but end up side by side as clips in one
    // library.
    EXPECT_EQ(library.Names(), (std::vector<std::string>{"hit", "tune"}));
    EXPECT_TRUE(catalog.Has(eng::AssetKind::Clip, "hit"));
    EXPECT_TRUE(catalog.Has(eng::AssetKind::Clip, "tune"));
    // The last kick starts at 0.25 s and its layer is 0.05 s long, so the 0.5 s come from the four
    // steps of 0.125 s and not from where the last note ends.
    EXPECT_NEAR(library.Find("tune")->length, 0.5f, 1e-4f) << "one bar of 4 steps at 120 bpm";
}

// Both libraries are filled from the same set, one with samples and one without, and must agree on
// names and lengths. A change to how long a rendered clip turns out therefore has to be matched in
// Describe.
TEST(SoundLoader, DescribeGivesTheRenderedNamesAndLengthsWithoutSamples) {
    const SoundSet set = SoundLoader::ReadFolder(eng::ContentFiles::Shipped(), "sounds");
    eng::AudioLibrary rendered, described;
    eng::AssetCatalog catalog;
    SoundLoader::Render(set, rendered, nullptr);
    const SoundLoader::Stats stats = SoundLoader::Describe(set, described, &catalog);
    EXPECT_EQ(stats.sounds, static_cast<int>(set.sounds.size()));
    EXPECT_EQ(stats.tracks, static_cast<int>(set.tracks.size()));
    // Stops the test on a mismatch, because the loop dereferences what Find returns from both
    // libraries for each name.
    ASSERT_EQ(described.Names(), rendered.Names());
    for (const std::string& name : rendered.Names()) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(catalog.Has(eng::AssetKind::Clip, name));
        // Proves that the length below was worked out from the description and not counted from
        // samples.
        EXPECT_TRUE(described.Find(name)->samples.empty());
        EXPECT_FLOAT_EQ(described.Find(name)->length, rendered.Find(name)->length);
    }
}
