// The ballers' slam: the teleport onto the ball, the dive, the two shock
// waves, who they hurt, and the set-up a baller needs.

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/scene/Entity.h"
#include "game/enemies/basktballer.h"
#include "game/enemies/传送.h"
#include "game/enemies/篮球.h"
#include "game/fighters/Base.h"
#include "game/world/DataBase.h"
#include "game/world/DataCenter.h"
#include "tests/game/enemies/BossWorld.h"
#include "tests/game/enemies/HazardWorld.h"

namespace {

class Slam : public test::HazardWorld {
protected:
    static constexpr eng::Vec3 kStand{0, -10, -5};   // the thrower, before the slam
    static constexpr eng::Vec3 kBall{12, -3, -5};    // the ball, as a lob comes down

    void SetUp() override {
        BuildStreet();
        ball = Spawn("篮球", kBall)->Get<篮球>();  // inert: the stage has not begun
        thrower = Spawn("Basketballer", kStand)->Get<Base>();
        slam = thrower->entity().Get<basktballer>();
        Frames(1);
    }
    test::StandInPlayer* MakePlayer(eng::Vec3 pos, const char* name = "Player") {
        eng::Entity* e = Make(name, pos);
        e->SetTag("Player");
        auto* p = e->Add<test::StandInPlayer>();
        DataBase::AllEnemy().push_back(e);
        return p;
    }
    /// Starts the slam as the ball does at the end of a lob.
    void Go() {
        ball->iscd = true;
        thrower->isstop = true;
        slam->Attack(&ball->entity());
    }

    篮球* ball = nullptr;
    Base* thrower = nullptr;
    basktballer* slam = nullptr;
};

TEST_F(Slam, TeleportsOntoTheBallAndDivesSevenUnitsWithIt) {
    MakePlayer({12, -10, -5});
    Go();
    // At once: the cast, the first wave where it stood, the flash where it lands.
    EXPECT_EQ(Plays(basktballer::kCastSound), 1);
    EXPECT_EQ(Plays(basktballer::kTeleportSound), 1);
    EXPECT_EQ(Pos(thrower), kBall);
    eng::Entity* first = FindNamed("八卦");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->transform().Position(), kStand);
    eng::Entity* flash = FindNamed("传送");
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->transform().Position(), kBall);
    EXPECT_TRUE(flash->Get<传送>()->翻转);

    Seconds(0.25);
    EXPECT_EQ(Plays(basktballer::kImpactSound), 1);
    const eng::Vec3 landed = Pos(thrower);
    EXPECT_FLOAT_EQ(landed.x, kBall.x);
    EXPECT_FLOAT_EQ(landed.y, kBall.y - basktballer::kDrop);
    EXPECT_EQ(ball->transform().Position(), (eng::Vec3{kBall.x, kBall.y - basktballer::kDrop, kBall.z}));
    eng::Entity* second = FindNamed("砸击");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->transform().Position(), landed + basktballer::kImpactOffset);

    // Held and the ball kept out of play until the slam is over, about 0.65 s in all.
    EXPECT_TRUE(thrower->isstop);
    EXPECT_TRUE(ball->iscd);
    Seconds(0.3);
    EXPECT_TRUE(ball->iscd);
    Seconds(0.2);
    EXPECT_FALSE(ball->iscd);
    EXPECT_FALSE(thrower->isstop);
}

TEST_F(Slam, BothWavesHurtPlayersAndSpareTheOtherBallers) {
    // One player where the thrower stood, one under the ball: each wave hits one of them.
    test::StandInPlayer* nearStart = MakePlayer(kStand + eng::Vec3{1, 0, 0}, "PlayerAtStart");
    test::StandInPlayer* underBall = MakePlayer({kBall.x, kBall.y - 7, kBall.z});
    Base* mate = Spawn("Basketballer", kStand + eng::Vec3{-1, 0, 0})->Get<Base>();
    Frames(1);
    mate->God = false;  // open, as while a pass flies to it: still spared
    const float mateHealth = mate->health;

    Go();
    Seconds(0.7);
    ASSERT_EQ(nearStart->hits.size(), 1u);
    EXPECT_FLOAT_EQ(nearStart->hits[0].first, 20);
    EXPECT_EQ(nearStart->hits[0].second, nullptr);
    ASSERT_EQ(underBall->hits.size(), 1u);
    EXPECT_FLOAT_EQ(underBall->hits[0].first, 20);
    EXPECT_FLOAT_EQ(mate->health, mateHealth);
    EXPECT_FLOAT_EQ(thrower->health, thrower->MaxHealth);
}

TEST_F(Slam, EffectsAreGoneSoonAfter) {
    MakePlayer({12, -10, -5});
    Go();
    Seconds(2);
    for (const char* fx : {"八卦", "传送", "砸击"}) EXPECT_EQ(CountNamed(fx), 0) << fx;
}

TEST_F(Slam, ABallGoneBeforeTheSlamLeavesTheThrowerWhereItIs) {
    world.Destroy(&ball->entity());
    Frames(1);
    slam->Attack(nullptr);
    Seconds(1);
    EXPECT_EQ(Pos(thrower), kStand);
    EXPECT_EQ(Plays(basktballer::kCastSound), 0);
}

TEST_F(Slam, ABallerNeedsAFighterAndTheSlamsEffects) {
    eng::Entity* bare = Make("Baller", kStand);
    EXPECT_THROW(bare->Add<basktballer>()->Start(), std::runtime_error);

    DataBase::AllFx().erase("砸击");
    EXPECT_THROW(slam->Start(), std::runtime_error);
}

}  // namespace
