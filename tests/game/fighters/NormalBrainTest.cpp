// The ordinary enemy's walking brain: dressing, the random diagonal, the
// walk at 3 units per second, the bounds, and standing still.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/physics/Body2D.h"
#include "engine/render/Sprite.h"
#include "game/fighters/NormalBrain.h"
#include "game/world/MapCenter.h"
#include "tests/game/fighters/EnemyWorld.h"

namespace {

// Drives an enemy spawned from the template on a fresh street and reads back its sprites,
// Direction, position and animator flags. SetUp builds the street, Walker hands a test an enemy
// already under way, and frames or single fixed steps then let the brain act. Two derived fixtures
// run one body over a table of cases: reasons to stand still, and edges to turn at.
class NormalBrainTest : public test::EnemyWorld {
protected:
    void SetUp() override { BuildStreet(); }

    // Child 0 is the hat and child 1 the cloth. The sprite pointer is used unchecked, so the child
    // must carry one.
    static std::string Image(EnemyBase* e, int child) {
        return e->transform().Child(child)->Get<eng::Sprite>()->image;
    }

    /// An enemy that has started, awake (the player is near) and walking `dir`.
    EnemyBase* Walker(eng::Vec3 pos, eng::Vec3 dir) {
        EnemyBase* e = SpawnEnemy(pos);
        // Starting draws a random Direction, so this frame must pass before the assignment below,
        // or the draw would replace it.
        Frames(1);
        e->Direction = dir;
        e->BrainBegin = true;
        return e;
    }
};

// Two hats: the draw never reaches the last one. Three cloths: never the third.
TEST_F(NormalBrainTest, DressesFromAllButTheLastSpriteOfEachList) {
    std::set<std::string> cloths;
    for (int i = 0; i < 40; ++i) {
        EnemyBase* e = SpawnEnemy({0, 0, 0});
        Frames(1);
        EXPECT_EQ(Image(e, 0), "hat_a");
        cloths.insert(Image(e, 1));
    }
    EXPECT_EQ(cloths, (std::set<std::string>{"cloth_a", "cloth_b"}));
}

TEST_F(NormalBrainTest, KeepsSpritesTheSceneSet) {
    EnemyBase* e = SpawnEnemy({0, 0, 0});
    // Set before the first frame, so before dressing. Both are the last of their lists, which the
    // draw never picks, so finding them afterwards proves they were kept.
    e->transform().Child(0)->Get<eng::Sprite>()->image = "hat_b";
    e->transform().Child(1)->Get<eng::Sprite>()->image = "cloth_c";
    Frames(1);
    EXPECT_EQ(Image(e, 0), "hat_b");
    EXPECT_EQ(Image(e, 1), "cloth_c");
}

TEST_F(NormalBrainTest, StartsOnARandomDiagonalOrStanding) {
    std::set<std::pair<int, int>> seen;
    // If the nine pairs are equally likely, sixty draws miss one in just under 1% of runs; far
    // fewer draws would make the count below unreliable.
    for (int i = 0; i < 60; ++i) {
        EnemyBase* e = SpawnEnemy({0, 0, 0});
        Frames(1);
        const eng::Vec3 d = e->Direction;
        EXPECT_EQ(d.z, 0);
        seen.insert({static_cast<int>(d.x), static_cast<int>(d.y)});
        // The cast drops fractions, so 0.5 would enter the set as 0; comparing with the cast value
        // catches that.
        EXPECT_EQ(d.x, static_cast<float>(static_cast<int>(d.x)));
        EXPECT_EQ(d.y, static_cast<float>(static_cast<int>(d.y)));
    }
    EXPECT_EQ(seen.size(), 9u);  // every pair of -1, 0 and 1
    for (auto [x, y] : seen) {
        EXPECT_GE(x, -1);
        EXPECT_LE(x, 1);
        EXPECT_GE(y, -1);
        EXPECT_LE(y, 1);
    }
}

TEST_F(NormalBrainTest, WalksThreeUnitsPerSecondOnEachAxis) {
    EnemyBase* e = Walker({0, 0, 0}, {1, -1, 0});
    const uint64_t steps = world.Time().fixedStepCount;
    Seconds(1);
    // Distance is taken from the fixed steps that really ran, since a second of frames need not
    // hold an exact number of them.
    const float moved = static_cast<float>(world.Time().fixedStepCount - steps) * eng::GameTime::kFixedDelta * 3;
    EXPECT_NEAR(Pos(e).x, moved, 1e-4);
    // Both axes cover the full distance: the diagonal is not normalised, so the speed along it is
    // about 4.24.
    EXPECT_NEAR(Pos(e).y, -moved, 1e-4);
    EXPECT_NEAR(moved, 3, 0.07);
    EXPECT_TRUE(Anim(e).GetBool("walk"));
    EXPECT_FALSE(Anim(e).GetBool("idle"));
    EXPECT_EQ(State(e), "walk");
    EXPECT_EQ(e->FaceDirection.x, 1);
}

struct StillCase {
    // Becomes the test's name suffix, so it must be unique and hold no spaces or punctuation.
    const char* why;
    bool brainBegin, stopped, sealed;
};

class NormalBrainStillTest : public NormalBrainTest, public ::testing::WithParamInterface<StillCase> {};

TEST_P(NormalBrainStillTest, StandsStill) {
    const StillCase& c = GetParam();
    EnemyBase* e = Walker({0, 0, 0}, {1, 1, 0});
    e->BrainBegin = c.brainBegin;
    e->isstop = c.stopped;
    if (c.sealed) e->Seal(true);
    Seconds(1);
    EXPECT_EQ(Pos(e).x, 0);
    EXPECT_EQ(Pos(e).y, 0);
    // Only a stopped enemy has both flags down; the other cases promise nothing about the
    // animator.
    if (c.stopped) {
        EXPECT_FALSE(Anim(e).GetBool("walk"));
        EXPECT_FALSE(Anim(e).GetBool("idle"));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, NormalBrainStillTest,
                         ::testing::Values(StillCase{"far", false, false, false},
                                           StillCase{"stopped", true, true, false},
                                           StillCase{"sealed", true, false, true}),
                         [](const auto& info) { return std::string(info.param.why); });

TEST_F(NormalBrainTest, FarFromThePlayerItDoesNotTurnAtTheBounds) {
    // Already 2 units past Left and heading outwards, where an awake enemy would turn.
    EnemyBase* e = Walker({-12, 0, 0}, {-1, 0, 0});
    e->BrainBegin = false;
    Frames(5);
    EXPECT_EQ(e->Direction.x, -1);
}

struct BoundCase {
    const char* edge;
    // Only the axis that crossed an edge flips: Right turns {1, 1} into {-1, 1}, while Corner
    // flips both in one step.
    eng::Vec3 pos, dir, turned;
};

class NormalBrainBoundTest : public NormalBrainTest, public ::testing::WithParamInterface<BoundCase> {};

// Camera at (0, 4.69): Left -10, Right 10, Bottom -4, Top 7.
TEST_P(NormalBrainBoundTest, TurnsBackAtTheEdge) {
    const BoundCase& c = GetParam();
    EnemyBase* e = Walker(c.pos, c.dir);
    OneFixedStep();
    EXPECT_EQ(e->Direction, c.turned);
}

INSTANTIATE_TEST_SUITE_P(Edges, NormalBrainBoundTest,
                         ::testing::Values(BoundCase{"Left", {-10.5f, 0, 0}, {-1, 0, 0}, {1, 0, 0}},
                                           BoundCase{"Right", {10.5f, 0, 0}, {1, 1, 0}, {-1, 1, 0}},
                                           BoundCase{"Bottom", {0, -4.5f, 0}, {0, -1, 0}, {0, 1, 0}},
                                           BoundCase{"Top", {0, 7.5f, 0}, {1, 1, 0}, {1, -1, 0}},
                                           BoundCase{"Corner", {-10.5f, 7.5f, 0}, {-1, 1, 0}, {1, -1, 0}}),
                         [](const auto& info) { return std::string(info.param.edge); });

TEST_F(NormalBrainTest, LeftEdgeTurnsTheBodyAndTheFacingInTheSameStep) {
    EnemyBase* e = Walker({-10.5f, 0, 0}, {-1, 0, 0});
    e->FaceDirection = {-1, 0, 0};
    auto* body = e->entity().Add<eng::Body2D>();
    body->SetGravityScale(0);
    body->SetVelocity({-2, 0});
    OneFixedStep();
    EXPECT_EQ(e->Direction.x, 1);
    // The outward speed of -2 must be gone; stopped or reversed both pass.
    EXPECT_GE(body->Velocity().x, 0);
    OneFixedStep();  // the facing step follows Direction from the next step on
    EXPECT_EQ(e->FaceDirection.x, 1);
}

}  // namespace
