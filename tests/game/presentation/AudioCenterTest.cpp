// The sound player: its clip dictionary and the three kinds of request.

#include "game/presentation/AudioCenter.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "game/player/Player.h"
#include "game/world/DataCenter.h"
#include "tests/game/GameFixture.h"

using eng::Entity;

namespace {

// Plays clips through a started AudioCenter and checks the entity, volume and lifetime of the
// source each request returns. SetUp lists three clips and runs a frame so that the dictionary is
// built before a test asks for a sound. Plain and positional sounds remove themselves after five
// seconds, while background sound stays. Positional volume also needs a player to measure from,
// which PlacePlayer supplies.
constexpr const char* kPunch = "14_sound_HardPunch3.wav";
constexpr const char* kGround = "19_sound_Ground4.wav";

struct AudioCenterTest : test::GameFixture {
    DataCenter* dc = Make("DataCenter")->Add<DataCenter>();
    AudioCenter* sound = nullptr;

    void SetUp() override {
        Entity* e = Make("AudioCenter");
        // Kept inactive while the clip list is filled, so the component does not start with an
        // empty list.
        e->SetActive(false);
        sound = e->Add<AudioCenter>();
        sound->Audios = {{kPunch}, {kGround}, {"摩托车"}};
        e->SetActive(true);
        Frames(1);  // Init runs at start
    }

    /// A player that stays out of the frames, at `pos`.
    void PlacePlayer(eng::Vec3 pos) {
        Entity* p = Make("Player", pos);
        p->Add<Player>();
        ASSERT_NE(DataBase::Player(), nullptr);
        // Switched off only after the lookup has found it: the player still serves as the
        // listening point but runs no frames of its own.
        p->SetActive(false);
    }
};

}  // namespace

TEST_F(AudioCenterTest, BuildsItsDictionaryWhenItStarts) {
    EXPECT_TRUE(sound->isinit);
    EXPECT_EQ(sound->AudioClips.size(), 3u);
    EXPECT_EQ(sound->AudioClips.at("摩托车").name, "摩托车");
}

TEST_F(AudioCenterTest, DuplicateClipIsASetUpError) {
    Entity* e = Make("Other");
    e->SetActive(false);
    auto* second = e->Add<AudioCenter>();
    second->Audios = {{kPunch}, {kGround}, {kPunch}};
    // Init is called by hand because the inactive entity does not start by itself. The repeated
    // punch clip makes it throw, and isinit stays false.
    EXPECT_THROW(second->Init(), std::runtime_error);
    EXPECT_FALSE(second->isinit);
}

TEST_F(AudioCenterTest, PlainSoundPlaysOnceAndIsGoneFiveSecondsLater) {
    eng::AudioSource* src = sound->PlaySound(kGround);
    ASSERT_NE(src, nullptr);
    EXPECT_EQ(src->entity().Name(), "SoundFx");
    EXPECT_EQ(src->Clip(), kGround);
    EXPECT_FLOAT_EQ(src->Volume(), 1);
    EXPECT_FALSE(src->loop);
    EXPECT_EQ(Plays(kGround), 1);
    eng::Ref<Entity> ref = &src->entity();
    // 4.9 s and then 0.2 s more bracket the five-second life from both sides.
    Seconds(4.9);
    EXPECT_NE(ref, nullptr);
    Seconds(0.2);
    EXPECT_EQ(ref, nullptr);
}

TEST_F(AudioCenterTest, TwoRequestsInOneFrameOverlap) {
    eng::AudioSource* a = sound->PlaySound(kPunch);
    eng::AudioSource* b = sound->PlaySound(kPunch);
    // Each request gets its own entity, so the second does not cut off the first.
    EXPECT_NE(&a->entity(), &b->entity());
    EXPECT_EQ(Plays(kPunch), 2);
    EXPECT_TRUE(a->IsPlaying());
    EXPECT_TRUE(b->IsPlaying());
}

TEST_F(AudioCenterTest, PositionalVolumeFallsOffAsTenOverDistance) {
    PlacePlayer({10, 2, 0});
    struct Case {
        eng::Vec3 pos;
        float volume;
    };
    // The volume is 10 / distance, capped at 1: 25 units give 0.4 and 20 units give 0.5. The case
    // at the player has distance zero and must still come out as full volume.
    const Case cases[] = {
        {{13, 6, 0}, 1},      // 5 units: within 10, full volume
        {{10, 2, 25}, 0.4f},  // 25 units, in depth too
        {{110, 2, 0}, 0.1f},  // 100 units
        {{10, 2, 0}, 1},      // at the player
        {{30, 2, 0}, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pos.x << "," << c.pos.y << "," << c.pos.z);
        eng::AudioSource* src = sound->PlaySound("摩托车", c.pos);
        EXPECT_EQ(src->entity().Name(), "3DSoundFx");
        EXPECT_EQ(src->entity().transform().Position(), c.pos);
        EXPECT_FLOAT_EQ(src->Volume(), c.volume);
        // The play recorded by the audio backend must carry the reduced volume too, not just the
        // source afterwards.
        EXPECT_FLOAT_EQ(nullAudio->Plays().back().volume, c.volume);
    }
    // Callers may turn it down afterwards (the motorbike's engine does).
    eng::AudioSource* engine = sound->PlaySound("摩托车", {10, 2, 0});
    engine->SetVolume(0.2f);
    EXPECT_FLOAT_EQ(engine->Volume(), 0.2f);
    eng::Ref<Entity> ref = &engine->entity();
    Seconds(5.1);
    EXPECT_EQ(ref, nullptr);
}

TEST_F(AudioCenterTest, BackgroundSoundIsNeverRemoved) {
    eng::AudioSource* src = sound->PlayBackGround(kGround);
    EXPECT_EQ(src->entity().Name(), "BackGround");
    EXPECT_FALSE(src->loop);
    EXPECT_EQ(Plays(kGround), 1);
    eng::Ref<Entity> ref = &src->entity();
    // Four times the life of a plain sound, long enough to show that no removal is pending.
    Seconds(20);
    EXPECT_NE(ref, nullptr);
}

TEST_F(AudioCenterTest, UnknownKeyPlaysNothing) {
    eng::AudioSource* src = sound->PlaySound("30_sound_explosion6");  // a game key this stage did not list
    // An unknown key still yields a source, so a caller that adjusts the returned source does not
    // meet a null here.
    ASSERT_NE(src, nullptr);
    EXPECT_EQ(Plays("30_sound_explosion6"), 0);
    EXPECT_FALSE(src->IsPlaying());
}
