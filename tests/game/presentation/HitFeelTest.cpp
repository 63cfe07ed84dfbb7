// What a landed blow looks and feels like: the held poses (setting
// "HitPause"), the flash, the spark, the camera's shake through its lens,
// the run's figures and the named enemy bar.

#include "game/presentation/HitFeel.h"

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/fighters/EnemyBase.h"
#include "game/presentation/EnemyBar.h"
#include "game/presentation/HitFlash.h"
#include "game/presentation/RunStats.h"
#include "game/presentation/shake.h"
#include "tests/game/fighters/EnemyWorld.h"

namespace {

// The fixture loads a small scene with the parts a blow touches, then sets one enemy at the origin
// and one attacker to its left. Tests land blows by calling GetAttack directly, so damage and
// timing are exact, and read the effects back from the sprite, the lens, RunStats or the bar.
class HitFeelTest : public test::EnemyWorld {
protected:
    void SetUp() override {
        // The camera's lens is a child entity with its own shake, so the shaking can be told apart
        // from the camera's position. A shakeTime of 0 keeps the lens at rest until a blow starts
        // it.
        LoadSceneText(R"({ "entities": [
          { "name": "DataCenter", "components": [ { "type": "DataCenter",
              "allFx": [ { "template": "封" }, { "template": "盾" }, { "template": "血渍" }, { "template": "HitSpark" } ],
              "AllHat": [ "hat_a", "hat_b" ], "AllCloth": [ "cloth_a", "cloth_b", "cloth_c" ] } ] },
          { "name": "AudioCenter", "components": [ { "type": "AudioCenter", "Audios": [ "14_sound_HardPunch3.wav" ] } ] },
          { "name": "Main Camera", "position": [0, 4.69, -10],
            "components": [ { "type": "Camera", "lens": { "ref": "Main Camera/Lens" } } ],
            "children": [ { "name": "Lens", "components": [ { "type": "shake", "shakeTime": 0, "ownRandom": true } ] } ] },
          { "name": "MapCenter", "components": [ { "type": "MapCenter" } ] },
          { "name": "Stats", "components": [ { "type": "RunStats" } ] },
          { "name": "NormalBar", "components": [ { "type": "Slider" }, { "type": "EnemyBar", "names": [ "Enemy:THUG" ] } ],
            "children": [ { "name": "Caption", "components": [ { "type": "Text", "text": "ENEMY" } ] } ] }
        ] })");
        enemy = SpawnEnemy({0, 0, 0}, 100);
        // The attacker stands at x = -2 and the enemy at x = 0, so a blow arrives from the
        // negative side. The spark test depends on this placing.
        player = MakeAttacker("Player", {-2, 0, 0}, 1);
        player->Add<eng::Animator>();
        Frames(1);  // the enemy starts
    }

    void HitPause(bool on) { world.Settings().SetInt(HitFeel::kHitPauseKey, on ? 1 : 0); }
    eng::Entity& Lens() { return *eng::Camera::Main(world)->lens.Get(); }

    EnemyBase* enemy = nullptr;
    eng::Entity* player = nullptr;
};

TEST_F(HitFeelTest, HitPauseHoldsBothFightersByTheBlowsWeightAndOnlyWhenOn) {
    struct Case {
        bool on;
        float damage;
        float hold;
    };
    // Lightest first: the attacker here runs no frames, so its holds only grow.
    const Case cases[] = {{false, 12, 0}, {true, 3, HitFeel::kHoldLight}, {true, 12, HitFeel::kHoldHeavy}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "HitPause " << c.on << ", damage " << c.damage);
        // The enemy does run frames, so a second of play lets its last hold expire. Without it, a
        // longer hold left over from an earlier case could hide the new value.
        Seconds(1);  // earlier holds are over
        enemy->health = 100;
        HitPause(c.on);  // read at the hit: a change applies at once
        enemy->GetAttack(c.damage, player);
        EXPECT_FLOAT_EQ(Anim(enemy).Held(), c.hold);
        EXPECT_FLOAT_EQ(player->Get<eng::Animator>()->Held(), c.hold);
    }
}

TEST_F(HitFeelTest, TheStruckFighterFlashesAndGetsItsColourBackWithASparkOnTheBlowsSide) {
    eng::Sprite* sprite = enemy->entity().Get<eng::Sprite>();
    ASSERT_NE(sprite, nullptr);
    // Copied before the blow, because the flash changes the sprite's own colour and the test later
    // needs the exact old value.
    const eng::Color own = sprite->color;
    enemy->GetAttack(3, player);
    // Comparing the sum of the channels asks only that the sprite gets brighter, whichever channel
    // carries the flash. Alpha is checked apart, since a flash must not change how solid the
    // fighter looks.
    EXPECT_GT(sprite->color.r + sprite->color.g + sprite->color.b, own.r + own.g + own.b);
    EXPECT_FLOAT_EQ(sprite->color.a, own.a);
    eng::Entity* spark = FindNamed(HitFeel::kSparkFx);
    ASSERT_NE(spark, nullptr);
    EXPECT_LT(spark->transform().Position().x, 0) << "on the side the blow came from";
    // Smaller z is nearer the camera, which sits at z = -10, so the spark is drawn over the
    // fighter and not hidden by it.
    EXPECT_LT(spark->transform().Position().z, enemy->transform().Position().z) << "in front of the fighter";

    // The extra 0.05 s covers the rounding of waits to whole frames, so the colour is read after
    // the flash has surely ended.
    Seconds(HitFlash::kTime + 0.05);
    EXPECT_EQ(sprite->color, own);
    Seconds(HitFeel::kSparkLife + 0.1);
    EXPECT_EQ(FindNamed(HitFeel::kSparkFx), nullptr);
}

TEST_F(HitFeelTest, HeavyBlowsShakeTheLensNotTheCameraAndLightOnesDoNot) {
    eng::Entity& camera = eng::Camera::Main(world)->entity();
    const eng::Vec3 stands = camera.transform().Position();
    auto* lens = Lens().Get<shake>();

    enemy->GetAttack(3, player);
    Frames(1);
    EXPECT_FALSE(lens->Running()) << "a light blow";

    enemy->GetAttack(18, player);
    // No frame runs between the blow and this check, so the shake has to start within GetAttack
    // itself.
    EXPECT_TRUE(lens->Running());
    // A blow of 18 counts as weight 2, giving a rate of kShakePerWeight * 2, while the blow of 3
    // above gave no shake.
    EXPECT_FLOAT_EQ(lens->shakeRate.x, HitFeel::kShakePerWeight * 2) << "twice a heavy punch's weight";
    Frames(2);
    EXPECT_NE(Lens().transform().LocalPosition(), (eng::Vec3{0, 0, 0}));
    EXPECT_EQ(camera.transform().Position(), stands) << "gameplay's camera (and the stage bounds) stay put";
    const eng::Vec3 view = eng::Camera::Main(world)->ViewCentre();
    // The view is the camera's position plus the lens offset. Code that reads the camera entity
    // therefore sees no jitter, while the picture does move.
    EXPECT_EQ(view, stands + Lens().transform().LocalPosition());

    Seconds(1);
    EXPECT_FALSE(lens->Running());
    EXPECT_EQ(Lens().transform().LocalPosition(), (eng::Vec3{0, 0, 0})) << "back at rest";
}

TEST_F(HitFeelTest, ExplosionsAndTheSlamShakeHarderThanAnyPunch) {
    auto* lens = Lens().Get<shake>();
    for (const char* fx : {"爆炸", "砸击"}) {
        SCOPED_TRACE(fx);
        // The wait lets the previous effect's shake finish. The assertion after it makes sure that
        // a running lens further down is the work of this effect alone.
        Seconds(1);
        ASSERT_FALSE(lens->Running());
        world.Instantiate(Template(fx));
        Frames(1);  // it starts
        EXPECT_TRUE(lens->Running());
        // The bar to beat is the rate that a punch of 18 damage gives in the test above.
        EXPECT_GT(lens->shakeRate.x, HitFeel::kShakePerWeight * 2);
    }
}

TEST_F(HitFeelTest, CombosCountThePlayersChainedBlowsUntilAPauseOrAHitTaken) {
    RunStats& stats = *RunStats::Instance.Get();
    for (int i = 0; i < 3; ++i) {
        enemy->GetAttack(1, player);
        // Half a second between blows is inside the combo window, so each blow extends the chain:
        // 1, 2, 3.
        Seconds(0.5);
    }
    EXPECT_EQ(stats.Combo(), 3);
    // With the half second already spent after the third blow, the time since it is now
    // kComboWindow + 0.5 s, past the limit.
    Seconds(RunStats::kComboWindow);
    EXPECT_EQ(stats.Combo(), 0) << "the chain ran out";
    enemy->GetAttack(1, player);
    EXPECT_EQ(stats.Combo(), 1);
    // The best figure outlives the chain that set it: the new chain stands at 1 and the best stays
    // 3.
    EXPECT_EQ(stats.BestCombo(), 3);

    // Blows from anyone else are no combo of the player's.
    eng::Entity* thug = MakeAttacker("Thug", {2, 0, 0}, -1);
    enemy->GetAttack(1, thug);
    EXPECT_EQ(stats.Combo(), 1);

    RunStats::PlayerDamaged(25);
    EXPECT_EQ(stats.Combo(), 0) << "a blow taken ends the chain";
    EXPECT_FLOAT_EQ(stats.DamageTaken(), 25);
}

TEST_F(HitFeelTest, KillsCountEnemiesOnceAndNotProps) {
    RunStats& stats = *RunStats::Instance.Get();
    // 150 damage against 100 health kills in one blow and gives the first count.
    enemy->GetAttack(150, player);
    enemy->Health(-10);  // later writes at 0 or less count no more
    EXPECT_EQ(stats.Kills(), 1);
    // The crate is a plain Base and not an EnemyBase. It goes to 0 through the same Health setter,
    // yet must leave the kill count at 1.
    Base* crate = Make("Crate")->Add<Base>();
    crate->MaxHealth = crate->health = 5;
    crate->Health(0);
    EXPECT_EQ(stats.Kills(), 1);
    EXPECT_NE(stats.Summary().find("Kills 1"), std::string::npos) << stats.Summary();
}

TEST_F(HitFeelTest, TheEnemyBarNamesItsTargetAndKeepsItWhenAnotherFighterStarts) {
    auto* bar = FindNamed("NormalBar")->Get<eng::Slider>();
    auto* caption = FindNamed("Caption")->Get<eng::Text>();
    enemy->GetAttack(25, player);
    Frames(1);
    EXPECT_EQ(caption->text, "THUG");
    // The blow takes 25 of 100 health, so the bar stands at 75 / 100 = 0.75.
    EXPECT_FLOAT_EQ(bar->Value(), 0.75f);

    SpawnEnemy({5, 0, 0});  // its start empties the bar, as every fighter's start does
    Frames(1);
    // The newcomer has emptied the bar during its start, so reading 0.75 here means the bar wrote
    // its target's health again within the same frame.
    EXPECT_FLOAT_EQ(bar->Value(), 0.75f) << "the bar shows its target, not an empty frame";
    EXPECT_EQ(caption->text, "THUG");
}

}  // namespace
