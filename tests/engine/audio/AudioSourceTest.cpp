/*
 * Checks what an AudioSource asks of the audio service and when its voices end. A source sends its
 * plays to the Audio made current, which looks the clip up by name and passes the sound to its
 * backend; here that is a NullAudio that records plays and voices for the tests to read. Two
 * clocks are at work: audio.Update ages the voices, while world.Frame runs the entities, so a test
 * that needs both has to step both. The tests at the end check Audio, its clip library and
 * AudioClip without a world.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/audio/Audio.h"
#include "engine/audio/NullAudio.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/World.h"

using eng::Audio;
using eng::AudioClip;
using eng::AudioSource;
using eng::Entity;
using eng::NullAudio;
using eng::World;

namespace {

// A world whose sources play into a recording null backend with two clips.
struct AudioSourceTest : ::testing::Test {
    // A plain pointer for looking at the records. The Audio below takes ownership, so this must
    // not be deleted, and it has to be declared first because `audio` is built from it.
    NullAudio* null = new NullAudio;
    Audio audio{std::unique_ptr<NullAudio>(null)};
    World world{1};  // after `audio`: the world goes first, stopping its voices

    AudioSourceTest() {
        // Sources are not handed a service, so this one has to be current before a test adds any.
        audio.MakeCurrent();
        audio.Clips().Add({"hit", 0.5f});
        audio.Clips().Add({"music", 2.0f});
    }

    AudioSource* Source(const std::string& clip, bool playOnAwake = false) {
        auto* s = world.CreateEntity("SoundFx")->Add<AudioSource>();
        // The flag is on by default, but Add has no clip to play yet. Setting both before Play
        // leaves a test in control of when sound starts.
        s->playOnAwake = playOnAwake;
        s->SetClip(clip);
        return s;
    }

    // Writes a float field the way the content loader does: straight into the bound value.
    static void BindFloat(AudioSource& s, const char* name, float v) {
        // The table holds pointers to the members of `s`, so the write below goes past SetVolume
        // and whatever it checks.
        eng::FieldTable t;
        s.Fields(t);
        *static_cast<float*>(t.Find(name)->target) = v;
    }
};

}  // namespace

TEST_F(AudioSourceTest, PlayRecordsClipVolumeAndLoop) {
    AudioSource* s = Source("hit");
    s->SetVolume(0.4f);
    s->Play();
    AudioSource* m = Source("music");
    m->loop = true;
    m->Play();

    // The lines below index into the records, so the test stops here if there are fewer than two.
    ASSERT_EQ(null->Plays().size(), 2u);
    EXPECT_EQ(null->Plays()[0].clip, "hit");
    EXPECT_FLOAT_EQ(null->Plays()[0].volume, 0.4f);
    EXPECT_FALSE(null->Plays()[0].loop);
    EXPECT_EQ(null->Plays()[1].clip, "music");
    EXPECT_TRUE(null->Plays()[1].loop);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_EQ(audio.PlayCounts().at("hit"), 1);
    EXPECT_EQ(audio.TotalPlays(), 2);
}

TEST_F(AudioSourceTest, VolumeIsKeptWithinZeroAndOne) {
    struct Case {
        float set;
        float expected;
    };
    for (Case c : {Case{-0.5f, 0.0f}, Case{0.25f, 0.25f}, Case{1.0f, 1.0f}, Case{2.0f, 1.0f}, Case{std::numeric_limits<float>::infinity(), 1.0f}}) {
        SCOPED_TRACE(c.set);
        AudioSource* s = Source("hit");
        s->SetVolume(c.set);
        EXPECT_FLOAT_EQ(s->Volume(), c.expected);
        s->Play();
        EXPECT_FLOAT_EQ(null->Plays().back().volume, c.expected);
    }
    // A value written by a scene file is clamped too.
    AudioSource* bound = Source("hit");
    // SetVolume has no part in this write, so the limit must also hold when the volume is used:
    // 3.0 has to come out as 1.0 from Volume() and in the recorded play.
    BindFloat(*bound, "volume", 3.0f);
    EXPECT_FLOAT_EQ(bound->Volume(), 1.0f);
    bound->Play();
    EXPECT_FLOAT_EQ(null->Plays().back().volume, 1.0f);
}

TEST_F(AudioSourceTest, SetVolumeReachesThePlayingVoice) {
    AudioSource* s = Source("hit");
    s->Play();
    s->SetVolume(0.2f);
    // The voice's volume follows the source while it plays; the record of the play keeps the
    // volume it started with.
    EXPECT_FLOAT_EQ(null->VoiceVolume(null->Plays().back().voice), 0.2f);
    EXPECT_FLOAT_EQ(null->Plays().back().volume, 1.0f);  // the play itself was at full volume
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWhenTheEntityComesUp) {
    for (bool playOnAwake : {true, false}) {
        SCOPED_TRACE(playOnAwake);
        // Without this the play from the first round would still be counted in the second, which
        // expects 0.
        null->ClearRecords();
        // The flag is set last, after the clip. With false nothing may play, so the choice has to
        // wait until the template has finished building the entity.
        eng::CodeTemplate music("Music", [&](World&, Entity& root) {
            auto* s = root.Add<AudioSource>();
            s->SetClip("music");
            s->playOnAwake = playOnAwake;
        });
        world.Instantiate(music);
        EXPECT_EQ(null->PlayCount("music"), playOnAwake ? 1 : 0);
    }
}

TEST_F(AudioSourceTest, PlayOnAwakeWaitsForAnInactiveEntity) {
    Entity* e = world.CreateEntity("Music");
    e->SetActive(false);
    auto* s = e->Add<AudioSource>();
    s->SetClip("music");
    // Naming a clip on an inactive entity starts nothing; the play comes when the entity is
    // switched on.
    EXPECT_EQ(null->Plays().size(), 0u);
    e->SetActive(true);
    EXPECT_EQ(null->PlayCount("music"), 1);
    EXPECT_TRUE(s->IsPlaying());
}

TEST_F(AudioSourceTest, AddingASourceWithNoClipPlaysNothing) {
    world.CreateEntity("SoundFx")->Add<AudioSource>();  // playOnAwake is on by default
    EXPECT_TRUE(null->Plays().empty());
    // Having no clip is a normal state and is not reported as a missing one.
    EXPECT_TRUE(audio.Missing().empty());
}

TEST_F(AudioSourceTest, LoopingVoiceOutlivesItsClipAndOneShotEnds) {
    AudioSource* once = Source("hit");  // 0.5 s
    AudioSource* looped = Source("hit");
    looped->loop = true;
    once->Play();
    looped->Play();
    audio.Update(0.4f);
    EXPECT_TRUE(once->IsPlaying());
    // 0.4 s and 0.2 s make 0.6 s, past the clip's 0.5 s, so the one-shot voice ends while the
    // looping one goes on.
    audio.Update(0.2f);
    EXPECT_FALSE(once->IsPlaying());
    audio.Update(10.0f);
    EXPECT_TRUE(looped->IsPlaying());
}

TEST_F(AudioSourceTest, StopSilencesTheSourceAndItsOneShots) {
    AudioSource* s = Source("music");
    s->Play();
    // A one-shot gets a voice of its own beside the one from Play, so the source now has two to
    // stop.
    s->PlayOneShot("hit", 0.5f);
    EXPECT_EQ(null->PlayingCount(), 2u);
    EXPECT_FLOAT_EQ(null->Plays().back().volume, 0.5f);
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(null->PlayingCount(), 0u);
}

TEST_F(AudioSourceTest, PlayRestartsRatherThanStacking) {
    AudioSource* s = Source("music");
    s->Play();
    s->Play();
    // Both plays are recorded but one voice is left: the second Play stops the first voice before
    // starting its own.
    EXPECT_EQ(null->PlayCount("music"), 2);
    EXPECT_EQ(null->PlayingCount(), 1u);
}

TEST_F(AudioSourceTest, ChangingTheClipStopsThePlayingVoice) {
    AudioSource* s = Source("music");
    s->Play();
    s->SetClip("hit");
    // The new clip does not start by itself; it needs another Play.
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(null->PlayingCount(), 0u);
}

TEST_F(AudioSourceTest, DeactivatingOrDestroyingTheEntityStopsItsVoice) {
    AudioSource* a = Source("music");
    AudioSource* b = Source("music");
    a->Play();
    b->Play();
    a->entity().SetActive(false);
    // Deactivating silences the voice at once, without a frame. The destroyed entity is checked
    // after a frame has run.
    EXPECT_EQ(null->PlayingCount(), 1u);
    world.Destroy(&b->entity());
    world.Frame(1.0 / 60);
    EXPECT_EQ(null->PlayingCount(), 0u);
}

TEST_F(AudioSourceTest, DelayedDestructionCutsTheSoundOff) {
    // One-shot sound entities live a fixed time; a longer clip stops with them.
    AudioSource* s = Source("music");  // 2 s
    s->Play();
    // The entity goes after 1 s, halfway through the 2 s clip, so the voice can only have stopped
    // because its source did.
    world.Destroy(&s->entity(), 1.0f);
    for (int i = 0; i < 60; ++i) {
        world.Frame(1.0 / 60);
        audio.Update(1.0f / 60);
    }
    EXPECT_EQ(null->PlayingCount(), 0u);
    EXPECT_EQ(world.Find("SoundFx"), nullptr);
}

TEST_F(AudioSourceTest, MissingClipIsSkipped) {
    AudioSource* s = Source("no such clip");
    s->Play();
    s->PlayOneShot("nor this one");
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_TRUE(null->Plays().empty());
    // Each failed play is counted under the name asked for, whether it came from Play or
    // PlayOneShot, and leaves PlayCounts untouched.
    EXPECT_EQ(audio.Missing().at("no such clip"), 1);
    EXPECT_EQ(audio.Missing().at("nor this one"), 1);
    EXPECT_TRUE(audio.PlayCounts().empty());
}

TEST_F(AudioSourceTest, PlaysAtTimeScaleZero) {
    // Sound does not depend on scaled game time, so a source can still be heard while the game is
    // paused this way.
    world.SetTimeScale(0);
    AudioSource* s = Source("hit");
    s->Play();
    world.Frame(1.0 / 60);
    EXPECT_TRUE(s->IsPlaying());
}

TEST_F(AudioSourceTest, InactiveSourceDoesNotPlay) {
    AudioSource* s = Source("hit");
    s->SetEnabled(false);
    // Play on a disabled source is dropped, not kept for when it is enabled again: nothing is
    // recorded.
    s->Play();
    EXPECT_TRUE(null->Plays().empty());
}

TEST(Audio, MasterVolumeIsClampedAndMuteKeepsIt) {
    auto* null = new NullAudio;
    Audio audio{std::unique_ptr<NullAudio>(null)};
    audio.SetMasterVolume(1.5f);
    EXPECT_FLOAT_EQ(audio.MasterVolume(), 1.0f);
    audio.SetMasterVolume(0.6f);
    audio.SetMuted(true);
    // Muting sends 0 to the backend, while Audio keeps the chosen 0.6 and sends it again when
    // unmuted.
    EXPECT_FLOAT_EQ(null->MasterVolume(), 0.0f);
    EXPECT_FLOAT_EQ(audio.MasterVolume(), 0.6f);
    audio.SetMuted(false);
    EXPECT_FLOAT_EQ(null->MasterVolume(), 0.6f);
}

TEST(Audio, CurrentFallsBackToASilentServiceWhenTheAppsOneGoes) {
    {
        Audio mine;
        mine.MakeCurrent();
        EXPECT_TRUE(mine.IsCurrent());
    }
    Audio& fallback = Audio::Current();
    EXPECT_EQ(fallback.Clips().Size(), 0u);
    EXPECT_FALSE(fallback.Play("anything", 1, false));
}

TEST(AudioLibrary, KeepsTheFirstClipOfAName) {
    eng::AudioLibrary lib;
    EXPECT_TRUE(lib.Add({"爆炸碎石", 1.0f}));
    // The second clip is refused and the length stays 1.0. The name also shows that text outside
    // ASCII works as a key.
    EXPECT_FALSE(lib.Add({"爆炸碎石", 2.0f}));
    ASSERT_NE(lib.Find("爆炸碎石"), nullptr);
    EXPECT_FLOAT_EQ(lib.Find("爆炸碎石")->length, 1.0f);
    EXPECT_EQ(lib.Find("missing"), nullptr);
    EXPECT_EQ(lib.Size(), 1u);
}

TEST(AudioClip, LengthFollowsFromPcm) {
    // The samples of both channels share one list: 44100 values over 2 channels are 22050 per
    // channel, which at 22050 a second last 1 s. Leaving out the channel count would give 2 s.
    const AudioClip stereo = AudioClip::FromPcm("tone", std::vector<int16_t>(22050 * 2), 22050, 2);
    EXPECT_FLOAT_EQ(stereo.length, 1.0f);
}
