// The moving damage zone: it drifts, pulses every AttackPriod, hurts only
// fighters of its tag and stops once its hits are spent.

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Entity.h"
#include "game/enemies/持续伤害.h"
#include "tests/game/enemies/HazardWorld.h"

namespace {

class DamageZoneTest : public test::HazardWorld {
protected:
    void SetUp() override { BuildStreet(); }

    Base* MakeFighter(const std::string& name, const std::string& tag, eng::Vec3 pos, float health = 50) {
        eng::Entity* e = Make(name, pos);
        e->SetTag(tag);
        auto* b = e->Add<Base>();
        b->health = health;
        DataBase::AllEnemy().push_back(e);
        return b;
    }

    持续伤害* MakeZone(eng::Vec3 pos) { return Make("Zone", pos)->Add<持续伤害>(); }
};

// One hit left and two players in reach: the pulse hits both, then stops.
TEST_F(DamageZoneTest, LastPulseHitsEveryoneFoundThenStops) {
    Base* a = MakeFighter("A", "Player", {1, 0, 0});
    Base* b = MakeFighter("B", "Player", {-1, 0, 0});
    持续伤害* zone = MakeZone({0, 0, 0});
    zone->Init(3, 1, 0.1f, 2, "Player", {0, 0}, 0);
    Frames(1);
    EXPECT_FLOAT_EQ(a->health, 47);
    EXPECT_FLOAT_EQ(b->health, 47);
    EXPECT_EQ(zone->AttackTimes, -1);
    Seconds(1);
    EXPECT_FLOAT_EQ(a->health, 47);
}

TEST_F(DamageZoneTest, PulsesEveryPeriodUntilItsHitsAreSpent) {
    Base* a = MakeFighter("A", "Player", {0.5f, 0, 0});
    持续伤害* zone = MakeZone({0, 0, 0});
    zone->Init(2, 3, 0.4f, 1, "Player", {0, 0}, 0);
    Frames(1);
    EXPECT_FLOAT_EQ(a->health, 48);
    Seconds(0.3);
    EXPECT_FLOAT_EQ(a->health, 48);
    Seconds(0.2);
    EXPECT_FLOAT_EQ(a->health, 46);
    Seconds(2);
    EXPECT_FLOAT_EQ(a->health, 44);
    EXPECT_EQ(zone->AttackTimes, 0);
}

TEST_F(DamageZoneTest, PassesThroughFightersOfAnotherTag) {
    Base* enemy = MakeFighter("Thug", "Enemy", {0.5f, 0, 0});
    Base* player = MakeFighter("Hero", "Player", {0.5f, 0.5f, 0});
    持续伤害* zone = MakeZone({0, 0, 0});
    zone->Init(3, 5, 0.1f, 2, "Player", {0, 0}, 0);
    Seconds(0.25);
    EXPECT_FLOAT_EQ(enemy->health, 50);
    EXPECT_LT(player->health, 50);
}

TEST_F(DamageZoneTest, WithoutATagHurtsNobody) {
    Base* a = MakeFighter("A", "Player", {0.5f, 0, 0});
    Base* b = MakeFighter("B", "Untagged", {0.5f, 0, 0});
    MakeZone({0, 0, 0});  // the constructor's fields: no tag
    Seconds(1);
    EXPECT_FLOAT_EQ(a->health, 50);
    EXPECT_FLOAT_EQ(b->health, 50);
}

// The tornado races along at 40 units per second and hits the player once,
// the first time it is within 2 at a pulse, with no attacker.
TEST_F(DamageZoneTest, TornadoRacesAlongAndHitsOnce) {
    Base* far = MakeFighter("Hero", "Player", {10, 0, 0}, 50);
    持续伤害* zone = MakeZone({0, 0, 0});
    zone->Init(3, 1, eng::GameTime::kFixedDelta, 2, "Player", {1, 0}, 40);
    Seconds(0.1);
    EXPECT_FLOAT_EQ(far->health, 50);
    Seconds(0.2);
    EXPECT_FLOAT_EQ(far->health, 47);
    EXPECT_NEAR(Pos(zone).x, 40 * 0.3f, 1);
    EXPECT_EQ(Pos(zone).y, 0);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(far->health, 47);
}

TEST_F(DamageZoneTest, StartsWithItsFieldsWhenNeverInitialised) {
    Base* a = MakeFighter("A", "Player", {0.5f, 0, 0});
    持续伤害* zone = MakeZone({0, 0, 0});
    zone->AttackTag = "Player";
    Frames(1);
    EXPECT_FLOAT_EQ(a->health, 49);
    Seconds(1);
    EXPECT_FLOAT_EQ(a->health, 49);
}

}  // namespace
