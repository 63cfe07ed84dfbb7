// The shock wave: Boom hurts every fighter in reach that neither is the
// shooter nor shares its tag, once, and the wave goes 1 s later.

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Entity.h"
#include "game/enemies/波.h"
#include "tests/game/enemies/HazardWorld.h"

namespace {

class ShockWaveTest : public test::HazardWorld {
protected:
    void SetUp() override { BuildStreet(); }

    Base* MakeFighter(const std::string& name, const std::string& tag, eng::Vec3 pos) {
        eng::Entity* e = Make(name, pos);
        e->SetTag(tag);
        auto* b = e->Add<Base>();
        b->health = 50;
        // A bare Base is put on the fighter list by hand, whatever its tag: players and props go
        // on it as well as enemies.
        DataBase::AllEnemy().push_back(e);
        return b;
    }
};

TEST_F(ShockWaveTest, HurtsEveryoneInReachButTheShootersKind) {
    Base* shooter = MakeFighter("Stomper", "Enemy", {0, 0, 0});
    Base* ally = MakeFighter("Thug", "Enemy", {2, 0, 0});
    Base* player = MakeFighter("Hero", "Player", {-3, 0, 0});
    // Offset in both y and z, so this fighter is hit only if depth counts towards the distance and
    // the reach is at least 5.66. The next one, at 6.1, bounds the reach from above.
    Base* prop = MakeFighter("Barrel", "Prop", {0, 4, 4});  // 5.66 away
    Base* far = MakeFighter("Far", "Player", {6.1f, 0, 0});
    Frames(1);

    auto* wave = Make("Wave", {0, 0, 0})->Add<波>();
    // Set before Boom, which needs the shooter to know whom to spare: the shooter itself and the
    // ally with its tag.
    wave->shooter = &shooter->entity();
    wave->Boom();
    EXPECT_FLOAT_EQ(player->health, 30);
    EXPECT_FLOAT_EQ(prop->health, 30);
    EXPECT_FLOAT_EQ(shooter->health, 50);
    EXPECT_FLOAT_EQ(ally->health, 50);
    EXPECT_FLOAT_EQ(far->health, 50);

    // Watches the entity through a reference because the wave is destroyed between the two checks,
    // at 0.9 s and 1.1 s.
    eng::Ref<eng::Entity> gone = &wave->entity();
    Seconds(0.9);
    EXPECT_NE(gone, nullptr);
    Seconds(0.2);
    EXPECT_EQ(gone, nullptr);
}

// A hit from a wave carries no attacker: the player is launched the way it
// faced, without turning.
TEST_F(ShockWaveTest, LaunchesThePlayerWithoutTurningIt) {
    Player* player = ReadyPlayer({2, -8, 0});
    // Faces away from the shooter, which stands to the left at x 0. A hit that turned the player
    // towards it would leave -1 here.
    player->FaceDirection = {1, 0, 0};
    Base* shooter = MakeFighter("Stomper", "Enemy", {0, -8, -4});
    Frames(1);
    auto* wave = Make("Wave", Pos(shooter))->Add<波>();
    wave->shooter = &shooter->entity();
    wave->Boom();
    EXPECT_FLOAT_EQ(player->health, player->MaxHealth - 20);
    EXPECT_EQ(State(player), "hurtfly");
    EXPECT_EQ(player->FaceDirection.x, 1);
}

TEST_F(ShockWaveTest, CatalogueWavesGoOffByName) {
    Base* shooter = MakeFighter("Thrower", "Enemy", {0, 0, 0});
    Base* player = MakeFighter("Hero", "Player", {1, 0, 0});
    Frames(1);
    for (const char* name : {"波", "八卦", "砸击"}) {
        eng::Entity* e = DataBase::DC->SpawnFx(name, {0, 0, 0}, 1);
        ASSERT_NE(e, nullptr) << name;
        auto* wave = e->Get<波>();
        ASSERT_NE(wave, nullptr) << name;
        wave->shooter = &shooter->entity();
        ASSERT_TRUE(e->SendMessage("Boom")) << name;
    }
    // No time passes between the three blasts, and each hits the player once: 50 - 60 = -10, so
    // health is not held at zero. One wait then outlasts all three waves.
    EXPECT_FLOAT_EQ(player->health, 50 - 3 * 20);
    Seconds(1.1);
    EXPECT_EQ(CountNamed("波") + CountNamed("八卦") + CountNamed("砸击"), 0);
}

}  // namespace
