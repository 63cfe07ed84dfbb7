/*
 * Checks how bodies and entities keep in step across frames. Before a step the body takes over a
 * transform that code has moved, and after it x, y and the turn about z are written back while
 * depth and tilt stay the entity's own. The other tests follow a body's life: when it begins to
 * count in the physics world, what happens to it while its entity is inactive, and that it goes
 * with its entity. Steps runs frames of exactly one fixed step, so distances are velocity times
 * 0.02 per step.
 */
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/physics/Body2D.h"
#include "engine/scene/Ref.h"
#include "engine/scene/World.h"

using eng::Body2D;
using eng::Entity;
using eng::PhysicsWorld;
using eng::Vec2;
using eng::Vec3;
using eng::World;

namespace {

constexpr double kStep = 0.02;  // one frame of exactly one fixed step
constexpr float kFixedDelta = 0.02f;

// A fresh world for each test; the bodies that Floating returns belong to it.
struct PhysicsWorldTest : ::testing::Test {
    World world{1};
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kStep);
    }
    // Makes a body without gravity, so that any movement comes from the velocity a test gives it.
    // The position is set before the body is added.
    Body2D* Floating(const char* name, Vec3 at) {
        Entity* e = world.CreateEntity(name);
        e->transform().SetPosition(at);
        Body2D* b = e->Add<Body2D>();
        b->SetGravityScale(0);
        return b;
    }
};

}  // namespace

TEST_F(PhysicsWorldTest, GravityPointsDown) {
    EXPECT_EQ(world.Physics().Gravity(), (Vec2{0, -9.81f}));
}

// The first thing to read: a body in a world, a few frames, a position.
TEST_F(PhysicsWorldTest, HelloWorldBodyFallsOnFrames) {
    Entity* ball = world.CreateEntity("Ball");
    ball->transform().SetPosition({0, 10, 0});
    ball->Add<Body2D>();
    for (int i = 0; i < 60; ++i) world.Frame(1.0 / 60);  // one second: 50 fixed steps
    // Frames and fixed steps do not line up here: 60 frames of 1/60 s make 50 steps of 0.02 s, so
    // some frames run no step.
    EXPECT_EQ(world.Time().fixedStepCount, 50u);
    // y after n steps of semi-implicit Euler: -g dt^2 n(n+1)/2
    EXPECT_NEAR(ball->transform().Position().y, 10 - 9.81f * kFixedDelta * kFixedDelta * 50 * 51 / 2, 1e-3f);
}

TEST_F(PhysicsWorldTest, WritesXYAndLeavesDepthAndTiltAlone) {
    Body2D* b = Floating("Box", {1, 2, 7});
    // A tilt about x and y has no place in a flat simulation, so writing the angle back must leave
    // these two as they are.
    b->entity().transform().SetEulerAngles({15, 25, 0});
    b->SetVelocity({1, 1});
    Steps(3);
    const eng::Transform& t = b->entity().transform();
    EXPECT_NEAR(t.Position().x, 1 + 3 * kFixedDelta, 1e-5f);
    EXPECT_NEAR(t.Position().y, 2 + 3 * kFixedDelta, 1e-5f);
    EXPECT_EQ(t.Position().z, 7.0f);
    EXPECT_EQ(t.EulerAngles(), (Vec3{15, 25, 0}));
}

TEST_F(PhysicsWorldTest, CodeMovingTheEntityTeleportsTheBody) {
    Body2D* b = Floating("Box", {0, 0, 0});
    b->SetVelocity({1, 0});
    Steps(5);
    Entity& e = b->entity();
    e.transform().SetPosition({-4, 9, 2});
    e.transform().SetEulerAngles({0, 0, 17});  // 17 degrees does not survive a trip through radians
    Steps(1);
    // Teleported before the step, velocity kept, and an unturned angle is not rounded.
    EXPECT_NEAR(e.transform().Position().x, -4 + kFixedDelta, 1e-5f);
    // Nothing moves along y, so the value code wrote must come back exactly and not merely nearly.
    EXPECT_EQ(e.transform().Position().y, 9.0f);
    EXPECT_EQ(e.transform().Position().z, 2.0f);
    EXPECT_EQ(e.transform().EulerAngles().z, 17.0f);
    EXPECT_EQ(b->Velocity(), (Vec2{1, 0}));
}

// The landing of a fighter: code snaps y back while the body freezes.
TEST_F(PhysicsWorldTest, SnappingAFrozenBodyHoldsItThere) {
    Entity* e = world.CreateEntity("Fighter");
    e->transform().SetPosition({3, 2.01f, 0});
    Body2D* b = e->Add<Body2D>();
    b->SetGravityScale(3);
    Steps(3);
    // Velocity, position and freeze all change between two steps. The snapped position must still
    // reach the body although it is frozen by the time the next step runs, or it would stay near
    // its old height.
    b->SetVelocity({});
    e->transform().SetPosition({3, 2, 0});
    b->SetConstraints(eng::Constraints::FreezeAll);
    Steps(10);
    EXPECT_EQ(e->transform().Position(), (Vec3{3, 2, 0}));
}

TEST_F(PhysicsWorldTest, ChildBodyFollowsInWorldSpaceAndKeepsLocalDepth) {
    Entity* parent = world.CreateEntity("Parent");
    parent->transform().SetPosition({10, 0, 5});
    parent->transform().SetLocalScale({1, 1, 3});  // so a trip through world z would round
    Entity* child = world.CreateEntity("Child", parent);
    // The local position is an offset from the parent, so the child starts at x = 10 + 1 = 11 in
    // the world, which is where its body has to be.
    child->transform().SetLocalPosition({1, 0, 0.1f});
    Body2D* b = child->Add<Body2D>();
    b->SetGravityScale(0);
    b->SetVelocity({0, -1});
    Steps(5);
    EXPECT_NEAR(child->transform().Position().x, 11.0f, 1e-5f);
    EXPECT_NEAR(child->transform().Position().y, -5 * kFixedDelta, 1e-5f);
    EXPECT_EQ(child->transform().LocalPosition().z, 0.1f);
    // Moving the parent by code carries the body along.
    parent->transform().SetPosition({20, 0, 5});
    // The child's own transform was not touched; its body has to notice that its world position is
    // now 20 + 1 = 21.
    Steps(1);
    EXPECT_NEAR(child->transform().Position().x, 21.0f, 1e-5f);
}

TEST_F(PhysicsWorldTest, TimeScaleZeroRunsNoStep) {
    Body2D* b = Floating("Box", {0, 0, 0});
    b->SetVelocity({1, 1});
    // Gravity is turned back on so that a step run by mistake would change the velocity as well as
    // the position.
    b->SetGravityScale(1);
    world.SetTimeScale(0);
    for (int i = 0; i < 30; ++i) world.Frame(1.0 / 60);
    EXPECT_EQ(b->entity().transform().Position(), Vec3{});
    EXPECT_EQ(b->Velocity(), (Vec2{1, 1}));
    world.SetTimeScale(1);
    Steps(1);
    EXPECT_GT(b->entity().transform().Position().x, 0.0f);
}

TEST_F(PhysicsWorldTest, BodyGoesWithItsEntity) {
    Body2D* kept = Floating("Kept", {0, 0, 0});
    kept->SetVelocity({1, 0});
    Entity* parent = world.CreateEntity("Parent");
    Body2D* own = parent->Add<Body2D>();
    Body2D* child = world.CreateEntity("Child", parent)->Add<Body2D>();
    (void)own;
    (void)child;
    EXPECT_EQ(world.Physics().BodyCount(), 3u);

    world.Destroy(parent);
    Steps(1);  // destroyed at the end of the frame, children with it
    EXPECT_EQ(world.Physics().BodyCount(), 1u);
    Steps(5);  // stepping on leaves the survivor working
    // One step in the frame of the destruction and five after it: 6 * 0.02 = 0.12, so removing the
    // others cost the survivor no step.
    EXPECT_NEAR(kept->entity().transform().Position().x, 6 * kFixedDelta, 1e-5f);
}

TEST_F(PhysicsWorldTest, InactiveEntityIsNotSteppedNorWritten) {
    Body2D* b = Floating("Box", {0, 0, 0});
    b->SetVelocity({1, 0});
    Entity& e = b->entity();
    e.SetActive(false);
    EXPECT_FALSE(b->Simulated());
    e.transform().SetPosition({0, 3, 0});  // moved while off
    Steps(5);
    EXPECT_EQ(e.transform().Position(), (Vec3{0, 3, 0}));
    // An inactive entity's body is still counted, unlike one whose entity was never woken.
    EXPECT_EQ(world.Physics().BodyCount(), 1u);

    e.SetActive(true);
    Steps(1);
    // On waking, the body starts from the place the entity was moved to, with its old velocity:
    // one step along x from (0, 3).
    EXPECT_NEAR(e.transform().Position().x, kFixedDelta, 1e-6f);
    EXPECT_EQ(e.transform().Position().y, 3.0f);
}

TEST_F(PhysicsWorldTest, BodyOnAnEntityNeverWokenWaitsForActivation) {
    Entity* e = world.CreateEntity("Later");
    e->SetActive(false);
    Body2D* b = e->Add<Body2D>();
    // There is no body in the physics world yet, so these settings have to be kept and applied on
    // activation.
    b->SetGravityScale(0);
    b->SetVelocity({0, 2});
    EXPECT_EQ(world.Physics().BodyCount(), 0u);
    Steps(3);
    e->transform().SetPosition({1, 1, 0});
    e->SetActive(true);
    EXPECT_EQ(world.Physics().BodyCount(), 1u);
    Steps(1);
    // The body starts from where the entity stands on activation, not where it was added: 1 + 2 *
    // 0.02 = 1.04.
    EXPECT_NEAR(e->transform().Position().y, 1 + 2 * kFixedDelta, 1e-5f);
}

TEST_F(PhysicsWorldTest, WorldWithLiveBodiesTearsDownCleanly) {
    auto w = std::make_unique<World>(1);
    // A Ref notices that its target is gone; a plain pointer would dangle once the world is reset.
    eng::Ref<Body2D> ref = w->CreateEntity("Box")->Add<Body2D>();
    w->Frame(kStep);
    w.reset();
    EXPECT_FALSE(ref);
}
