// The street stage as it ships: its layout, the drive-in, the hand-over to
// the player, the camera on the street and the boss reveal at its end.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "game/fighters/Base.h"
#include "game/fighters/lookatpoint.h"
#include "game/player/Player.h"
#include "game/presentation/AudioCenter.h"
#include "game/presentation/MyCamera.h"
#include "game/world/DataBase.h"
#include "game/world/DataCenter.h"
#include "tests/game/GameFixture.h"
#include "tests/support/HeadlessRun.h"

namespace {

// Each test loads Stage1 anew and runs it in-process: Script queues held keys, Seconds or Frames
// steps the game, and the world, the DataBase flags and the sound counts are then read directly.
// Tests that need a controllable player go through WaitOutTheIntro first, and those about the
// camera take their positions from the sorted look points. The timings hang together: the player
// appears about 4.4 s in and obeys input 3 s later. The last test starts the real runner instead
// and reads its JSON report.
struct Stage1 : test::GameFixture {
    void SetUp() override { LoadScene("Stage1"); }

    eng::Entity* Camera() const { return world.Find("Main Camera"); }
    float CameraX() const { return Camera()->transform().Position().x; }
    // Looked up by name on each call, because the car leaves the world when the player arrives and
    // a kept pointer would outlive it.
    eng::Entity* Car() const { return world.Find("汽车"); }
    // Null when the entity is missing or has no audio source.
    eng::AudioSource* Music(const char* child) const {
        eng::Entity* e = world.Find(child);
        return e ? e->Get<eng::AudioSource>() : nullptr;
    }
    /// Past the intro: the player stands and takes input.
    Player* WaitOutTheIntro() {
        // 4.4 s to the arrival plus 3 s of getting out is 7.4 s, which leaves 0.2 s to spare.
        Seconds(7.6);
        Player* p = Player::instance.Get();
        // ASSERT_NE cannot be used in a function that returns a value, so this check lets the run
        // go on and callers assert the pointer again.
        EXPECT_NE(p, nullptr);
        EXPECT_TRUE(p && p->animaover);
        return p;
    }
    std::vector<float> LookPointXs() const {
        std::vector<float> xs;
        world.ForEachEntity([&](eng::Entity& e) {
            if (e.Get<lookatpoint>()) xs.push_back(e.transform().Position().x);
        });
        // Callers rely on the order: front() is the first hold on the street, back() the one that
        // brings out the boss.
        std::sort(xs.begin(), xs.end());
        return xs;
    }
};

}  // namespace

// ---- Layout ----

TEST_F(Stage1, HoldsEveryCatalogueTemplateTheContentHas) {
    // The names the game looks up in the catalogue.
    const char* names[] = {"封", "盾", "血渍", "拳头火", "爆炸", "沙雕", "拳头烟雾", "attackfx4", "Sword",
                           "波", "火拳", "黄环", "封印", "SwordSlash10", "八卦", "传送", "砸击", "八卦脚环",
                           "龙卷风", "冲刺", "BossSword", "无敌", "flycar", "Player", "Boss"};
    const DataBase::FxCatalogue& fx = DataBase::AllFx();
    for (const char* name : names) {
        if (!Content().Templates().Find(name)) continue;  // that encounter has not been built yet
        EXPECT_TRUE(fx.count(name)) << "the catalogue lacks the template " << name;
    }
    // The loop above skips a name whose template the content lacks; these three are required
    // either way.
    for (const char* name : {"Player", "flycar", "Boss"}) EXPECT_TRUE(fx.count(name)) << name;
}

TEST_F(Stage1, PlaysEverySoundKey) {
    const AudioCenter* audio = DataBase::AudioCenter();
    ASSERT_NE(audio, nullptr);
    Frames(1);
    for (const char* key : {"14_sound_HardPunch3.wav", "19_sound_Ground4.wav", "24_sound_GoodSmack1.wav",
                            "30_sound_explosion6", "1_sound_trucks_moving", "摩托车", "直升机", "拍篮球", "爆炸碎石",
                            "释放魔法火焰术2", "传送", "瞬间移动", "喷火音效"})
        EXPECT_TRUE(audio->AudioClips.count(key)) << key;
}

TEST_F(Stage1, HasTheNamedEntitiesTheGameLooksFor) {
    for (const char* name : {"DataCenter", "AudioCenter", "MapCenter", "Main Camera", "汽车", "Spawnpos", "HealthBar",
                             "NormalBar", "StageMusic", "ArenaMusic"})
        EXPECT_NE(world.Find(name), nullptr) << name;
    ASSERT_NE(Camera()->Get<MyCamera>(), nullptr);
    EXPECT_EQ(eng::Camera::Main(world), Camera()->Get<eng::Camera>());
}

TEST_F(Stage1, LookPointsRunAlongTheStreetToTheBossArena) {
    const std::vector<float> xs = LookPointXs();
    // Two points at least, or the index size() - 2 below would wrap around.
    ASSERT_GE(xs.size(), 2u);
    EXPECT_GE(xs.back(), MyCamera::kBossLookX);
    // Only the last one brings the boss out.
    EXPECT_LT(xs[xs.size() - 2], MyCamera::kBossLookX);
}

TEST_F(Stage1, OnlyTheBossAndThePlayerCarryTheirNamesInTheirNames) {
    // The death flags and the kill reward go by these names.
    auto check = [&](const char* when) {
        // The match is on part of the name, so a live entity called BossSword would fail the
        // "Boss" check.
        world.ForEachEntity([&](eng::Entity& e) {
            const std::string& n = e.Name();
            if (n.find("Player") != std::string::npos) {
                EXPECT_EQ(n, "Player") << when;
                EXPECT_NE(e.Get<Player>(), nullptr) << n << " " << when;
            }
            if (n.find("Boss") != std::string::npos) {
                EXPECT_EQ(n, "Boss") << when;
                EXPECT_NE(e.Get<Base>(), nullptr) << n << " " << when;
            }
        });
    };
    check("at the start");
    // Five seconds is past the arrival at 4.4 s, so this second pass sees the player too.
    Seconds(5);
    check("after the intro");
}

// ---- The drive-in ----

TEST_F(Stage1, TheCameraTrailsTheCarDuringTheIntro) {
    const float startX = CameraX();
    float lastCam = startX;
    bool trailed = false;
    // 250 frames are 4.17 s, short of the 4.4 s at which the car is removed; a longer loop would
    // fail the check that it exists.
    for (int i = 0; i < 250; ++i) {  // a little over 4 s: the car has stopped
        Frames(1);
        ASSERT_NE(Car(), nullptr);
        const float cam = CameraX();
        EXPECT_GE(cam, lastCam) << "the camera never goes back during the intro";
        const float car = Car()->transform().Position().x;
        // Until the car passes the camera's starting x the camera must not move at all; from then
        // on it keeps within half a unit.
        if (car > startX) {
            EXPECT_NEAR(cam, car, 0.5f) << "frame " << i;
            trailed = true;
        } else {
            EXPECT_FLOAT_EQ(cam, startX) << "frame " << i;
        }
        lastCam = cam;
    }
    // Without this the test would also pass if the car never reached the camera.
    EXPECT_TRUE(trailed);
    EXPECT_FALSE(DataBase::GameBegin);
}

TEST_F(Stage1, ThePlayerArrivesFourPointFourSecondsInAndPlaysAfterThreeMore) {
    const eng::Vec3 spawn = world.Find("Spawnpos")->transform().Position();
    // 1000 frames are 16.7 s, so the key is down for the whole test and only the game can be
    // holding the player back.
    Script("1000 h=1");  // walking right all the while
    // 4.35 s and 4.45 s bracket the arrival at 4.4 s.
    Seconds(4.35);
    EXPECT_EQ(world.Find("Player"), nullptr);
    EXPECT_FALSE(DataBase::GameBegin);

    Seconds(0.1);  // 4.45 s
    eng::Entity* e = world.Find("Player");
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(Player::instance.Get(), e->Get<Player>());
    EXPECT_TRUE(DataBase::GameBegin);
    EXPECT_EQ(Car(), nullptr);  // the rig went with the player's arrival
    EXPECT_NEAR(e->transform().Position().x, spawn.x, 0.5f);

    Seconds(2.5);  // 6.95 s: still getting out, the axis is ignored
    const float held = e->transform().Position().x;
    // From 6.95 s to 7.3 s, still before the hand-over at 7.4 s, x must not change.
    Seconds(0.35);  // 7.3 s
    EXPECT_FLOAT_EQ(e->transform().Position().x, held);
    EXPECT_FALSE(Player::instance->animaover);

    // The player has had about 0.2 s of walking by now, enough to cover more than half a unit.
    Seconds(0.3);  // 7.6 s: 3 s after its start, it walks
    EXPECT_TRUE(Player::instance->animaover);
    EXPECT_GT(e->transform().Position().x, held + 0.5f);
}

// ---- On the street ----

TEST_F(Stage1, WalkingRightTakesTheCameraAlong) {
    Player* p = WaitOutTheIntro();
    ASSERT_NE(p, nullptr);
    const float firstLook = LookPointXs().front();
    Script("60 h=1");
    Seconds(1);
    const float px = p->transform().Position().x;
    // Past the first look point the camera would stop following, and the comparison with the
    // player's x would mean nothing.
    ASSERT_LT(px, firstLook) << "the walk should stay short of the first hold";
    EXPECT_GT(px, 10);
    EXPECT_NEAR(CameraX(), px, 0.2f);
}

TEST_F(Stage1, TheFirstLookPointHoldsTheCamera) {
    Player* p = WaitOutTheIntro();
    ASSERT_NE(p, nullptr);
    const float look = LookPointXs().front();
    // Set down one unit beyond the point and walking on, the player is clearly ahead, yet the
    // camera must sit exactly on the point's x.
    p->transform().SetPosition({look + 1, -12, -6});
    Script("30 h=1");
    Seconds(0.5);
    EXPECT_FLOAT_EQ(CameraX(), look);
}

TEST_F(Stage1, TheLastLookPointRevealsTheBoss) {
    Player* p = WaitOutTheIntro();
    ASSERT_NE(p, nullptr);
    const float last = LookPointXs().back();
    // Straight to the arena's doorstep, then a few steps on.
    p->transform().SetPosition({last - 3, -12, -6});
    Script("60 h=1");
    Seconds(1);
    ASSERT_TRUE(DataBase::boss);
    eng::Entity* boss = world.Find("Boss");
    ASSERT_NE(boss, nullptr);
    // The boss is held still while it is being revealed, and must be released by the check after
    // the 3.5 s below.
    EXPECT_TRUE(boss->Get<Base>()->isstop);
    EXPECT_EQ(Plays("直升机"), 1);
    EXPECT_FALSE(Music("StageMusic")->IsPlaying());
    EXPECT_TRUE(Music("ArenaMusic")->IsPlaying());

    const float frozen = CameraX();
    Seconds(3.5);  // the reveal is over
    // Found again by name, since the earlier pointer may not have lasted through the 3.5 s.
    ASSERT_NE(world.Find("Boss"), nullptr);
    EXPECT_FALSE(world.Find("Boss")->Get<Base>()->isstop);
    EXPECT_FLOAT_EQ(CameraX(), frozen);
    EXPECT_FLOAT_EQ(Camera()->Get<eng::Camera>()->orthographicSize, MyCamera::kRevealSize);
    // The script covered only the first second, so no key brings the player to this mark.
    EXPECT_NEAR(p->transform().Position().x, MyCamera::kPlayerMark.x, 1);
}

// ---- Through the runner, as a user starts it ----

TEST(Stage1Runner, TheIntroHandsOverToThePlayer) {
    const test::ScratchFolder dir;
    // 480 frames are 8 s, just past the hand-over at 7.4 s, with no keys given.
    const nlohmann::json r = test::Play(dir, "--scene Stage1 --frames 480");
    ASSERT_TRUE(r.is_object());
    EXPECT_EQ(r["scene"], "Stage1");
    EXPECT_TRUE(r["flags"]["GameBegin"]);
    EXPECT_FALSE(r["flags"]["boss"]);
    ASSERT_FALSE(r["player"].is_null());
    // 200 at the start less 4.
    EXPECT_EQ(r["player"]["health"], 196);  // the knock of getting out
    // Exactly one play each: a sound that repeats fails here just as a missing one does.
    EXPECT_EQ(r["sounds"]["19_sound_Ground4.wav"], 1);
    EXPECT_EQ(r["sounds"]["24_sound_GoodSmack1.wav"], 1);
    EXPECT_EQ(r["sounds"]["music_stage"], 1);
}
