// AfterImageComponent: the dashing motorbike's trail of fading copies.

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/render/Sprite.h"
#include "game/enemies/carbrain.h"
#include "game/fighters/EnemyBase.h"
#include "game/presentation/AfterImageComponent.h"
#include "tests/game/enemies/TrafficWorld.h"

namespace {

// Runs a spawned motorbike and counts the fading copies it leaves behind, found by their entity
// name. The brain's stop flag is the switch the tests use: clearing it starts the trail, setting
// it ends the trail while existing copies live out their time. Tests that look at single copies
// therefore clear the flag, run two frames for the first copy, and later set it again.
class AfterImageComponentTest : public test::TrafficWorld {
protected:
    void SetUp() override {
        BuildTraffic();
        bike = Spawn("Motorbike", {100, -40, -5})->Get<EnemyBase>();
        Frames(1);
    }
    carbrain& Brain() const { return *bike->entity().Get<carbrain>(); }
    int Copies() const { return CountNamed("MotorbikeAfterimage"); }

    EnemyBase* bike = nullptr;
};

TEST_F(AfterImageComponentTest, NoneWhileTheBikeHoldsStillOrIsSealed) {
    Seconds(1);
    EXPECT_EQ(Copies(), 0);  // held still until it first appears
    // With the hold lifted, the seal alone must keep the trail from starting.
    Brain().stop = false;
    bike->Seal(true);
    Seconds(1);
    EXPECT_EQ(Copies(), 0);
}

TEST_F(AfterImageComponentTest, ACopyEveryStepThatFadesInHalfASecondAndGoesAfterOne) {
    Brain().stop = false;
    Frames(2);
    auto first = AllNamed("MotorbikeAfterimage");
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0]->transform().Position().z, -5);  // no depth offset
    // The Ref turns null once its entity is destroyed, so it can be checked after the copy's end,
    // when the raw pointers must not be used.
    eng::Ref<eng::Entity> oldest(first[0]);
    eng::Sprite* sprite = first[0]->Get<eng::Sprite>();
    Seconds(0.52);
    EXPECT_NEAR(sprite->Alpha(), 0, 1e-4);
    Brain().stop = true;
    // Two frames plus 0.52 s is about 33 frames, which at one copy every other frame gives 16,
    // with one either way allowed.
    const int trail = Copies();
    // A 0.02 s wait outlasts a 1/60 s frame: one copy every other frame.
    EXPECT_GE(trail, 15);
    EXPECT_LE(trail, 17);
    Seconds(0.46);
    EXPECT_NE(oldest, nullptr);
    Seconds(0.05);
    EXPECT_EQ(oldest, nullptr);
    Seconds(1);
    EXPECT_EQ(Copies(), 0);
}

TEST_F(AfterImageComponentTest, MirroredOnlyWhenTheBikeGoesLeft) {
    struct Case {
        float x;
        bool flipped;
    };
    // The -0.5 case shows that a negative x is not enough to mirror the copy.
    for (const Case& c : {Case{-1, true}, Case{1, false}, Case{0, false}, Case{-0.5f, false}}) {
        SCOPED_TRACE(c.x);
        bike->Direction = {c.x, 0, 0};
        Brain().stop = false;
        Frames(2);
        Brain().stop = true;
        auto copies = AllNamed("MotorbikeAfterimage");
        ASSERT_FALSE(copies.empty());
        EXPECT_EQ(copies.back()->Get<eng::Sprite>()->flipX, c.flipped);
        // Outlasts the one-second life of a copy, so the next case cannot pick up one made with
        // the previous direction.
        Seconds(1.1);
    }
}

TEST_F(AfterImageComponentTest, NeedsABrainAndAShadow) {
    struct Case {
        const char* name;
        bool brain;
        bool shadow;
    };
    for (const Case& c : {Case{"no brain", false, true}, Case{"no shadow", true, false}}) {
        SCOPED_TRACE(c.name);
        eng::Entity* e = Make("Bike stand-in");
        e->Add<EnemyBase>()->health = 10;
        if (c.brain) e->Add<carbrain>();
        e->Add<AfterImageComponent>()->shadow = c.shadow ? &Template("MotorbikeAfterimage") : nullptr;
        EXPECT_THROW(Frames(1), std::runtime_error);
        // The faulty bike has to go before the next case, or its error could be mistaken for that
        // case's own.
        world.Destroy(e);
        Frames(1);
    }
}

}  // namespace
