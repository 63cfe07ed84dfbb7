// The skill caster: the fire fist it casts (from the player's heavy combo
// once skill 1 is unlocked, or from an enemy) and the imprisoning seal (the
// player's grab once skill 5 is unlocked).

#include <gtest/gtest.h>

#include "engine/scene/Entity.h"
#include "game/enemies/Skill.h"
#include "game/enemies/火拳.h"
#include "game/enemies/封印.h"
#include "tests/game/enemies/HazardWorld.h"

namespace {

class SkillTest : public test::HazardWorld {
protected:
    void SetUp() override { BuildStreet(); }

    /// A caster standing at `pos`: a fighter with a Skill beside it.
    Base* MakeCaster(eng::Vec3 pos, eng::Vec3 direction, float faceX) {
        eng::Entity* e = Make("Caster", pos);
        auto* b = e->Add<Base>();
        b->health = 10;
        e->Add<Skill>();
        Frames(1);
        b->Direction = direction;
        b->FaceDirection = {faceX, 0, 0};
        return b;
    }
};

TEST_F(SkillTest, FirCastsAFistAlongTheCastersDirectionWithARingAtItsFeet) {
    Base* caster = MakeCaster({0, 0, 0}, {1, 0, 0}, 1);
    caster->entity().Get<Skill>()->Fir();

    EXPECT_EQ(Plays(Skill::kFireSound), 1);
    eng::Entity* fist = FindNamed("火拳");
    ASSERT_NE(fist, nullptr);
    火拳* flight = fist->Get<火拳>();
    EXPECT_EQ(flight->Direction, (eng::Vec3{1, 0, 0}));
    EXPECT_EQ(flight->self, &caster->entity());
    EXPECT_EQ(Pos(flight), Pos(caster));

    eng::Entity* ring = FindNamed("黄环");
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->transform().Parent(), &caster->entity());
    EXPECT_EQ(ring->transform().LocalPosition(), Skill::kRingOffset);

    // Both go after their second.
    Seconds(1.1);
    EXPECT_EQ(CountNamed("火拳"), 0);
    EXPECT_EQ(CountNamed("黄环"), 0);
}

struct FacingCase {
    const char* name;
    eng::Vec3 direction;
    float faceX;
    eng::Vec3 flight;
};

class SkillFacingTest : public SkillTest, public ::testing::WithParamInterface<FacingCase> {};

// An attack zeroes the caster's Direction before its clip casts: the fist
// then flies the way the caster faces instead of hanging where it was cast.
TEST_P(SkillFacingTest, FistFliesAlongDirectionOrElseFacing) {
    const FacingCase& c = GetParam();
    Base* caster = MakeCaster({0, 0, 0}, c.direction, c.faceX);
    caster->entity().Get<Skill>()->Fir();
    火拳* flight = FindNamed("火拳")->Get<火拳>();
    EXPECT_EQ(flight->Direction, c.flight);

    Seconds(0.25);
    EXPECT_NEAR(Pos(flight).x, c.flight.x * 20 * 0.25f, 0.4f);
}

INSTANTIATE_TEST_SUITE_P(
    Casters, SkillFacingTest,
    ::testing::Values(FacingCase{"WalkingRight", {1, 0, 0}, 1, {1, 0, 0}},
                      FacingCase{"WalkingLeftFacingLeft", {-1, 0, 0}, -1, {-1, 0, 0}},
                      FacingCase{"StoppedFacingLeft", {0, 0, 0}, -1, {-1, 0, 0}},
                      FacingCase{"StoppedFacingRight", {0, 0, 0}, 1, {1, 0, 0}},
                      FacingCase{"ClimbingKeepsItsDirection", {0, 0.5f, 0}, -1, {0, 0.5f, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// The whole road: the third heavy punch calls AttackFire, which reaches the
// Skill by name; the fist flies on past the punch's reach and hits.
TEST_F(SkillTest, PlayersHeavyComboThrowsFireOnceUnlocked) {
    Player* player = ReadyPlayer({0, -8, 0}, {1});
    player->FaceDirection = {-1, 0, 0};
    player->Direction = {-1, 0, 0};
    EnemyBase* far = SpawnEnemy({-8, -8, 0}, 100);
    Frames(1);
    Stand(far);

    Script("150 k");
    bool thrown = false;
    for (int i = 0; i < 150 && !thrown; ++i) {
        Frames(1);
        thrown = CountNamed("火拳") > 0;
    }
    ASSERT_TRUE(thrown) << "the combo never reached its fire punch";
    火拳* flight = FindNamed("火拳")->Get<火拳>();
    EXPECT_EQ(flight->Direction, (eng::Vec3{-1, 0, 0}));
    EXPECT_EQ(flight->self, &player->entity());
    Seconds(0.6);
    EXPECT_FLOAT_EQ(far->health, 90);
}

TEST_F(SkillTest, PlayersHeavyComboThrowsNoFireWhileLocked) {
    ReadyPlayer({0, -8, 0});
    Script("150 k");
    for (int i = 0; i < 150; ++i) {
        Frames(1);
        ASSERT_EQ(CountNamed("火拳"), 0);
    }
    EXPECT_EQ(Plays(Skill::kFireSound), 0);
}

// The seal lands on the player whatever the aim, and 0.4 s later seals
// every fighter within 6 of it but the one it spares.
TEST_F(SkillTest, ImprisonSealsAroundThePlayerNotWhereAimed) {
    Player* player = ReadyPlayer({0, -8, 0});
    EnemyBase* near = SpawnEnemy({4, -8, 0});
    EnemyBase* edge = SpawnEnemy({6.1f, -8, 0});
    EnemyBase* byAim = SpawnEnemy({40, -8, 0});
    Frames(1);
    for (Base* b : {static_cast<Base*>(near), static_cast<Base*>(edge), static_cast<Base*>(byAim)}) Stand(b);

    player->entity().Get<Skill>()->Imprison({40, -8, 0}, &player->entity());
    EXPECT_EQ(Plays(Skill::kSealSound), 1);
    eng::Entity* seal = FindNamed("封印");
    ASSERT_NE(seal, nullptr);
    EXPECT_EQ(seal->transform().Position(), Pos(player));
    EXPECT_EQ(seal->Get<封印>()->self, &player->entity());

    Seconds(0.3);
    EXPECT_FALSE(near->Seal());
    Seconds(0.2);
    EXPECT_TRUE(near->Seal());
    EXPECT_FALSE(edge->Seal());
    EXPECT_FALSE(byAim->Seal());
    EXPECT_FALSE(player->Seal());

    // The template takes the seal away; the fighters are free 2 s after sealing.
    Seconds(1.5);
    EXPECT_EQ(CountNamed("封印"), 0);
    EXPECT_TRUE(near->Seal());
    Seconds(0.5);
    EXPECT_FALSE(near->Seal());
}

TEST_F(SkillTest, PlayersGrabCastsTheSealOnceUnlocked) {
    Player* player = ReadyPlayer({0, -8, 0}, {5});
    EnemyBase* near = SpawnEnemy({3, -8, 0});
    Frames(1);
    Stand(near);
    Script("10 l");
    Seconds(1);
    EXPECT_EQ(Plays(Skill::kSealSound), 1);
    EXPECT_TRUE(near->Seal());
    EXPECT_FALSE(player->Seal());
}

TEST_F(SkillTest, PlayersGrabCastsNoSealWhileLocked) {
    ReadyPlayer({0, -8, 0});
    EnemyBase* near = SpawnEnemy({3, -8, 0});
    Frames(1);
    Stand(near);
    Script("10 l");
    Seconds(1);
    EXPECT_EQ(CountNamed("封印"), 0);
    EXPECT_FALSE(near->Seal());
}

}  // namespace
