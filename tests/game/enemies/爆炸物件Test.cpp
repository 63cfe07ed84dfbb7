// The explosive prop: each landing costs it 4 health, and the landing after
// its health has run out sets it off, hurting everything within 6 for 20.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/physics/Body2D.h"
#include "engine/scene/Entity.h"
#include "game/enemies/爆炸物件.h"
#include "tests/game/enemies/HazardWorld.h"

namespace {

class ExplosivePropTest : public test::HazardWorld {
protected:
    void SetUp() override { BuildStreet(); }

    爆炸物件* MakeBarrel(eng::Vec3 pos, float health = 10) {
        auto* b = Spawn("ExplosiveBarrel", {pos.x, pos.y, pos.y * 0.5f})->Get<爆炸物件>();
        b->health = health;
        Frames(2);
        return b;
    }

    /// Drops the prop from a little above its ground line and lets it land.
    void Drop(爆炸物件* b) {
        b->Sky(true);
        Seconds(0.3);
    }

    /// Everything written to the log while `fn` runs.
    template <class Fn>
    static std::string Logged(Fn&& fn) {
        std::ostringstream out;
        std::streambuf* old = std::clog.rdbuf(out.rdbuf());
        fn();
        std::clog.rdbuf(old);
        return out.str();
    }
};

TEST_F(ExplosivePropTest, JoinsTheFighterAndPickupLists) {
    爆炸物件* b = MakeBarrel({0, -8, 0});
    EXPECT_TRUE(InAllEnemy(&b->entity()));
    bool pickup = false;
    for (const auto& r : DataBase::CanInteractive()) pickup = pickup || r == &b->entity();
    EXPECT_TRUE(pickup);
}

// 10 -> 6 -> 2 on two landings, then 2 -> -2 on the third sets it off.
TEST_F(ExplosivePropTest, ExplodesOnTheLandingAfterItsHealthRunsOut) {
    Player* player = ReadyPlayer({-4, -8, 0});
    player->invencible = true;
    爆炸物件* b = MakeBarrel({0, -8, 0});
    EnemyBase* near = SpawnEnemy({3, -8, 0}, 100);
    EnemyBase* far = SpawnEnemy({6.5f, -8, 0}, 100);
    Frames(1);
    Stand(near);
    Stand(far);

    Drop(b);
    EXPECT_FLOAT_EQ(b->health, 6);
    Drop(b);
    EXPECT_FLOAT_EQ(b->health, 2);
    EXPECT_TRUE(b->entity().ActiveSelf());

    eng::Ref<eng::Entity> e = &b->entity();
    const float before = player->health;
    const std::string log = Logged([&] { Drop(b); });
    EXPECT_EQ(log, "死了\n");
    EXPECT_EQ(e, nullptr);
    EXPECT_EQ(Plays(爆炸物件::kBlastSound), 1);
    EXPECT_EQ(CountNamed("爆炸"), 1);
    EXPECT_FLOAT_EQ(player->health, before - 20);
    EXPECT_FLOAT_EQ(near->health, 80);
    EXPECT_FLOAT_EQ(far->health, 100);
    EXPECT_FALSE(InAllEnemy(e.Get()));
}

TEST_F(ExplosivePropTest, HitsLowerItsHealthButNeverSetItOff) {
    爆炸物件* b = MakeBarrel({0, -8, 0});
    b->GetAttack(30, nullptr);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(b->health, -20);
    EXPECT_TRUE(b->entity().ActiveSelf());
    EXPECT_FALSE(InAllEnemy(&b->entity()));
    EXPECT_EQ(Plays(爆炸物件::kBlastSound), 0);
    // Spent, it goes off on its next landing.
    Logged([&] { Drop(b); });
    EXPECT_EQ(Plays(爆炸物件::kBlastSound), 1);
}

// Another prop in the blast loses 20 but waits for its own landing.
TEST_F(ExplosivePropTest, BlastSpendsANeighbourWithoutSettingItOff) {
    爆炸物件* a = MakeBarrel({0, -8, 0}, 1);
    爆炸物件* b = MakeBarrel({2, -8, 0}, 10);
    Logged([&] { Drop(a); });
    EXPECT_FLOAT_EQ(b->health, -10);
    EXPECT_TRUE(b->entity().ActiveSelf());
    EXPECT_EQ(Plays(爆炸物件::kBlastSound), 1);
    Logged([&] { Drop(b); });
    EXPECT_EQ(Plays(爆炸物件::kBlastSound), 2);
}

TEST_F(ExplosivePropTest, ItsDeathUnlocksItsSkill) {
    Player* player = ReadyPlayer({-20, -8, 0});
    爆炸物件* b = MakeBarrel({0, -8, 0}, 1);
    b->haveskill = 3;
    Logged([&] { Drop(b); });
    EXPECT_EQ(player->SKill[3], 1);
}

// The player's throw lands it on the street, which costs it 4.
TEST_F(ExplosivePropTest, ThrownByThePlayerItLosesHealthOnLanding) {
    ReadyPlayer({0, -8, 0});
    爆炸物件* b = MakeBarrel({1.5f, -8, 0});
    Script("10 l\n60\n10 j\n120");
    Seconds(3.5);
    EXPECT_FLOAT_EQ(b->health, 6);
    EXPECT_FALSE(b->Sky());
    EXPECT_GT(Pos(b).x, 3);
}

}  // namespace

namespace {

// Thrown from where the player stands, it comes down inside the view (about
// 17.8 units either side of the player the camera follows), far enough off to
// be worth the throw: props are weapons.
TEST_F(ExplosivePropTest, AThrownBarrelLandsWithinTheView) {
    for (float face : {1.0f, -1.0f}) {
        DataBase::Reset();
        BuildStreet();
        Player* p = ReadyPlayer({0, -8, 0});
        爆炸物件* b = MakeBarrel({1.5f * face, -8, 0});
        p->FaceDirection = {face, 0, 0};
        Script(face > 0 ? "10 l\n60\n10 j\n180" : "10 h=-1\n10 l\n60\n10 j\n180");
        Seconds(4.5);
        ASSERT_FALSE(b->Sky()) << face;
        const float gap = (Pos(b).x - Pos(p).x) * face;
        EXPECT_GT(gap, 6) << face;
        EXPECT_LT(gap, 14) << face;
    }
}

}  // namespace
