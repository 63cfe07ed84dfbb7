// The beach man: when his sculpture is gone he freezes, rises 2 units over
// 3 s while a new one builds itself where the old stood, sinks back over
// 1 s and sits down again; he dies once his health drops below 0.

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/scene/Entity.h"
#include "game/enemies/BeachManBrain.h"
#include "game/enemies/沙雕.h"
#include "tests/game/enemies/HazardWorld.h"

namespace {

class BeachManBrainTest : public test::HazardWorld {
protected:
    void SetUp() override {
        BuildStreet();
        spot = Spawn("BeachSpot", {0, -8, -4});
        man = spot->transform().Child(0)->Get<EnemyBase>();
        brain = man->entity().Get<BeachManBrain>();
        Frames(1);
    }

    eng::Entity* Sculpture() const { return brain->SandBiuld.Get(); }

    eng::Entity* spot = nullptr;
    EnemyBase* man = nullptr;
    BeachManBrain* brain = nullptr;
};

TEST_F(BeachManBrainTest, SitsBesideHisSculpture) {
    ASSERT_NE(Sculpture(), nullptr);
    EXPECT_EQ(Sculpture()->transform().Parent(), spot);
    EXPECT_EQ(brain->SandPos, Sculpture()->transform().Position());
    EXPECT_EQ(State(man), "sit");
    EXPECT_FALSE(Anim(man).GetBool("idle"));
}

TEST_F(BeachManBrainTest, RebuildsHisSculptureWhenItIsGone) {
    const eng::Vec3 at = brain->SandPos;
    const float y = Pos(man).y;
    world.Destroy(Sculpture());
    Frames(2);
    EXPECT_TRUE(brain->angry);
    EXPECT_EQ(Anim(man).Speed(), 0);
    EXPECT_TRUE(man->ImmuneGetattack);

    Seconds(0.55);
    EXPECT_EQ(State(man), "angry");
    EXPECT_FALSE(brain->angry);
    ASSERT_NE(Sculpture(), nullptr);
    EXPECT_EQ(Sculpture()->Name(), "沙雕");
    EXPECT_EQ(Sculpture()->transform().Position(), at);
    auto* sand = Sculpture()->Get<沙雕>();
    EXPECT_TRUE(sand->backrun);
    EXPECT_FALSE(sand->IsDestroy);
    EXPECT_FLOAT_EQ(sand->speed, 2.5f);

    // Hit while angry: health goes, no reaction.
    man->GetAttack(5, nullptr);
    EXPECT_FLOAT_EQ(man->health, 55);
    EXPECT_EQ(State(man), "angry");

    Seconds(2.9);
    EXPECT_NEAR(Pos(man).y, y + 2, 0.05f);
    EXPECT_EQ(State(man), "angry");
    Seconds(0.2);
    EXPECT_EQ(State(man), "idle");
    Seconds(1);
    EXPECT_NEAR(Pos(man).y, y, 1e-4);
    EXPECT_EQ(State(man), "sit");
    EXPECT_EQ(Anim(man).Speed(), 1);
    EXPECT_FALSE(man->ImmuneGetattack);
    EXPECT_FALSE(sand->backrun);
    EXPECT_TRUE(sand->IsDestroy);
    // The rebuilt sculpture has stood through its rebuild and is armed again.
    EXPECT_NE(Sculpture(), nullptr);
    EXPECT_TRUE(sand->Armed());

    // The stop of the hit taken while angry clears once he sits again.
    Seconds(1.3);
    EXPECT_FALSE(man->isstop);
    EXPECT_FALSE(man->GetHurt);
}

// The player walking up crumbles the sculpture, which sets him off; the
// rebuilt one is armed again.
TEST_F(BeachManBrainTest, PlayerWalkingUpCrumblesTheSculptureAndSetsHimOff) {
    Player* player = ReadyPlayer({brain->SandPos.x + 5, -8, 0});
    eng::Ref<eng::Entity> first = Sculpture();
    Seconds(0.5);
    ASSERT_NE(first, nullptr) << "crumbled with the player 5 away";
    Place(player, brain->SandPos + eng::Vec3{1.5f, 0, 0});
    Frames(2);
    EXPECT_FALSE(first->Get<沙雕>()->Armed());
    // Six frames, one every 0.035 s, then it goes.
    Seconds(0.3);
    EXPECT_EQ(first, nullptr);
    Frames(2);
    EXPECT_TRUE(brain->angry);

    Place(player, brain->SandPos + eng::Vec3{8, 0, 0});
    Seconds(5);
    ASSERT_NE(Sculpture(), nullptr);
    EXPECT_NE(Sculpture(), first.Get());
    EXPECT_TRUE(Sculpture()->Get<沙雕>()->Armed());
    EXPECT_EQ(State(man), "sit");
}

struct DeathCase {
    const char* name;
    float health;
    bool goneAtOnce;
};

class BeachManDeathTest : public BeachManBrainTest, public ::testing::WithParamInterface<DeathCase> {};

// Below 0 his brain ends him in the next step; at exactly 0 the "Die" clip does.
TEST_P(BeachManDeathTest, DiesBelowZeroAtOnceAndAtZeroThroughHisClip) {
    Player* player = ReadyPlayer({30, -8, 0});
    man->GetAttack(60 - GetParam().health, &player->entity());
    EXPECT_EQ(State(man), "Die");
    OneFixedStep();
    EXPECT_EQ(!man->entity().ActiveSelf(), GetParam().goneAtOnce);
    Seconds(1.1);
    EXPECT_FALSE(man->entity().ActiveSelf());
    EXPECT_EQ(player->SKill[5], 1);
}

INSTANTIATE_TEST_SUITE_P(Health, BeachManDeathTest,
                         ::testing::Values(DeathCase{"BelowZero", -1, true}, DeathCase{"AtZero", 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Hit down to exactly 0 he is in his death clip; a sculpture smashed then
// freezes it for his anger, which must not replace it.
TEST_F(BeachManBrainTest, AngerDoesNotCancelHisDeath) {
    Player* player = ReadyPlayer({30, -8, 0});
    man->GetAttack(60, &player->entity());
    ASSERT_FLOAT_EQ(man->health, 0);
    world.Destroy(Sculpture());
    Seconds(5);
    EXPECT_EQ(State(man), "Die");
    Seconds(1.1);
    EXPECT_FALSE(man->entity().ActiveSelf());
    EXPECT_EQ(player->SKill[5], 1);
}

TEST_F(BeachManBrainTest, WithoutASculptureIsASetUpError) {
    // Started by hand on an entity kept asleep: the error is the start's own.
    eng::Entity* e = Make("Lonely", {5, -8, -4});
    e->SetActive(false);
    e->Add<EnemyBase>()->health = 10;
    auto* lonely = e->Add<BeachManBrain>();
    EXPECT_THROW(lonely->Start(), std::runtime_error);
}

}  // namespace
