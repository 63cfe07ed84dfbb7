/*
 * Checks a trail component that leaves fading copies behind a fighter while it flies fast and is
 * not sealed. The copies come from a template that records each one with its game time, so the
 * tests can change the fighter's state, let time run and then look at which copies were made, when
 * and how.
 */
#include "game/presentation/残影.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Template.h"
#include "game/fighters/Base.h"
#include "game/world/DataCenter.h"
#include "tests/game/GameFixture.h"

namespace {

// A flying fighter with a trail; each copy made is remembered with its game time.
struct AfterimageTest : test::GameFixture {
    DataCenter* dc = Make("DataCenter")->Add<DataCenter>();
    eng::Entity* owner = Make("Flyer", {3, -8, -4});
    Base* fighter = owner->Add<Base>();
    std::vector<eng::Ref<eng::Entity>> copies;
    std::vector<double> madeAt;
    eng::CodeTemplate shadow{"影子", [this](eng::World& w, eng::Entity& root) {
                                 root.Add<eng::Sprite>();
                                 // Kept as a Ref so that a copy's removal can be seen later.
                                 copies.push_back(&root);
                                 madeAt.push_back(w.Time().time);
                             }};

    残影* Trail() {
        // Flight and a speed of 16 meet the conditions before the component first runs, so copies
        // begin with the first frame.
        fighter->FlyState = true;
        fighter->RunSpeed = 16;
        auto* t = owner->Add<残影>();
        t->shadow = &shadow;
        return t;
    }
};

}  // namespace

TEST_F(AfterimageTest, LeavesCopiesOnlyWhenFlyingFastAndUnsealed) {
    // The speed limit is inclusive: 13 leaves copies and 12.99 does not. The last two cases each
    // break one other condition at a speed that is fast enough.
    struct Case {
        float runSpeed;
        bool flying;
        bool sealed;
        bool copies;
    } cases[] = {
        {13, true, false, true}, {16, true, false, true}, {12.99f, true, false, false},
        {16, false, false, false}, {16, true, true, false},
    };
    Trail();
    for (const Case& c : cases) {
        Frames(1);
        fighter->RunSpeed = c.runSpeed;
        fighter->FlyState = c.flying;
        if (c.sealed != fighter->Seal()) fighter->Seal(c.sealed);
        // Copies made under the previous case's settings are dropped, so only those of the new
        // state are counted.
        copies.clear();
        Seconds(0.5);
        EXPECT_EQ(!copies.empty(), c.copies) << "speed " << c.runSpeed << " flying " << c.flying << " sealed "
                                              << c.sealed;
    }
}

TEST_F(AfterimageTest, OneCopyEveryIntervalRoundedUpToAFrame) {
    Trail();
    Seconds(1);
    ASSERT_GE(madeAt.size(), 10u);
    for (size_t i = 1; i < madeAt.size(); ++i) {
        const double gap = madeAt[i] - madeAt[i - 1];
        EXPECT_GE(gap, 残影::kInterval - 1e-6);
        // Waits end on whole frames, so a gap may exceed the interval by up to one frame of 1/60 s
        // but must not fall short of it.
        EXPECT_LE(gap, 残影::kInterval + 1.0 / 60 + 1e-6);
    }
}

TEST_F(AfterimageTest, ACopySitsJustBehindFadesOutAndGoes) {
    Trail();
    Frames(1);
    ASSERT_EQ(copies.size(), 1u);  // the first copy comes at the start
    eng::Entity* copy = copies[0].Get();
    const eng::Vec3 p = copy->transform().Position();
    EXPECT_FLOAT_EQ(p.x, 3);
    EXPECT_FLOAT_EQ(p.y, -8);
    // The fighter is at z = -4 and the copy at -4 + 0.01 = -3.99, slightly farther from the
    // camera, so it does not cover the fighter.
    EXPECT_FLOAT_EQ(p.z, -3.99f);
    Seconds(0.12);
    // The copy outlives its fade for a moment: at 0.12 s it is fully transparent but still there,
    // and 0.1 s later it is gone.
    ASSERT_TRUE(copies[0]);
    EXPECT_FLOAT_EQ(copy->Get<eng::Sprite>()->Alpha(), 0);
    Seconds(0.1);
    EXPECT_FALSE(copies[0]);
}

TEST_F(AfterimageTest, MirroredOnlyWhenFacingExactlyLeft) {
    // Only -1 mirrors the copy; -0.5 also points left but leaves it unflipped.
    struct Case {
        float directionX;
        bool flipped;
    } cases[] = {{-1, true}, {-0.5f, false}, {0, false}, {0.5f, false}, {1, false}};
    Trail();
    for (const Case& c : cases) {
        fighter->Direction.x = c.directionX;
        copies.clear();
        Seconds(0.05);
        ASSERT_FALSE(copies.empty());
        EXPECT_EQ(copies.back()->Get<eng::Sprite>()->flipX, c.flipped) << "Direction.x " << c.directionX;
    }
}

TEST_F(AfterimageTest, OnAnEntityWithoutAFighterItIsASetUpError) {
    auto* trail = Make("Prop")->Add<残影>();
    // The shadow is set so that the missing fighter is the one thing left to cause the error. The
    // next test does the reverse, with a fighter and no shadow.
    trail->shadow = &shadow;
    EXPECT_THROW(trail->Start(), std::runtime_error);
}

TEST_F(AfterimageTest, WithoutAShadowItIsASetUpError) {
    EXPECT_THROW(owner->Add<残影>()->Start(), std::runtime_error);
}
