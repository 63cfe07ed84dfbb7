/*
 * Drives Body2D through whole world frames and checks velocity and position against figures worked
 * out by hand. The fixture supplies a world, an entity and a body; a test sets the body up, calls
 * Steps and reads the result back, which covers the way from a setter through the solver to the
 * transform. A frame lasts exactly one fixed step, so expected values can simply count steps.
 * Tests that compare several setups build a World of their own for them. The last two go through
 * the field table, by which scene values reach a body before it wakes.
 */
#include "engine/physics/Body2D.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/content/ComponentRegistry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/World.h"

using eng::Body2D;
using eng::Constraints;
using eng::Entity;
using eng::ForceMode;
using eng::Vec2;
using eng::Vec3;
using eng::World;

namespace {

constexpr double kStep = 0.02;  // one frame of exactly one fixed step
// The same step as a float, for the expected values.
constexpr float kFixedDelta = 0.02f;

// The world must stay the first member: entity and body are initialised from it in order of
// declaration, and both are plain pointers to things the world keeps.
struct Body2DTest : ::testing::Test {
    World world{1};
    Entity* entity = world.CreateEntity("Box");
    Body2D* body = entity->Add<Body2D>();

    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kStep);
    }
    Vec3 Pos() const { return entity->transform().Position(); }
    float Angle() const { return entity->transform().EulerAngles().z; }
};

}  // namespace

TEST_F(Body2DTest, StartsAtMassOneAndFallsUnderWorldGravity) {
    EXPECT_FLOAT_EQ(body->Mass(), 1.0f);
    EXPECT_FLOAT_EQ(body->GravityScale(), 1.0f);
    EXPECT_TRUE(body->Simulated());
    Steps(1);
    // Semi-implicit Euler: the velocity changes first, then moves the body.
    EXPECT_NEAR(body->Velocity().y, -9.81f * kFixedDelta, 1e-5f);
    EXPECT_NEAR(Pos().y, -9.81f * kFixedDelta * kFixedDelta, 1e-6f);
    EXPECT_EQ(body->Velocity().x, 0.0f);
}

// The launch of a fighter from the ground: gameplay tunes its heights on these figures.
TEST_F(Body2DTest, LaunchForceRisesAbout2_34AndIsBackBelowStartAfter40Steps) {
    entity->transform().SetPosition({0, 2.01f, 0});
    body->SetGravityScale(3);
    // One step of 602 gives 12.04 units/s and each step of triple gravity takes 0.5886, so after n
    // steps the velocity is 12.04 - 0.5886 n. It is last positive at n = 20, where the rise is
    // 0.02 * (240.8 - 0.5886 * 210) = 2.344.
    body->AddForce({0, 602});
    const float start = Pos().y;

    float peak = start;
    // Zero means not yet below the start; it also ends the loop as soon as a step is recorded.
    int belowAt = 0;
    for (int step = 1; step <= 100 && belowAt == 0; ++step) {
        Steps(1);
        if (step == 1) {
            EXPECT_NEAR(body->Velocity().y, 602 * kFixedDelta - 3 * 9.81f * kFixedDelta, 1e-4f);
        }
        peak = std::max(peak, Pos().y);
        // The sum of the velocities turns negative once 12.04 n < 0.5886 n(n+1)/2, that is from n
        // = 40 on.
        if (Pos().y < start) belowAt = step;
    }
    EXPECT_NEAR(peak - start, 2.344f, 0.005f);
    EXPECT_EQ(belowAt, 40);
}

TEST_F(Body2DTest, ForceModesAndMassSetTheVelocityChange) {
    struct Case {
        ForceMode mode;
        float mass;
        float expected;  // velocity change per unit of force
    };
    // A force acts for one step and is divided by the mass, an impulse is divided by the mass
    // alone. A push of 60 on mass 2 thus gives 60 * 0.02 / 2 = 0.6 as a force and 30 as an
    // impulse.
    const Case cases[] = {
        {ForceMode::Force, 1, kFixedDelta},
        {ForceMode::Force, 2, kFixedDelta / 2},
        {ForceMode::Impulse, 1, 1},
        {ForceMode::Impulse, 2, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "impulse " << (c.mode == ForceMode::Impulse) << ", mass " << c.mass);
        World w;
        Body2D* b = w.CreateEntity("Box")->Add<Body2D>();
        // Gravity off, so that the push is the one thing that can change the velocity.
        b->SetGravityScale(0);
        b->SetMass(c.mass);
        b->AddForce({60, -30}, c.mode);  // at most 100 units/s: Box2D caps a step at 2 units
        // An impulse acts at once; a force waits for the step.
        const Vec2 before = b->Velocity();
        if (c.mode == ForceMode::Impulse)
            EXPECT_NEAR(before.x, 60 * c.expected, 1e-4f);
        else
            EXPECT_EQ(before, Vec2{});
        w.Frame(kStep);
        EXPECT_NEAR(b->Velocity().x, 60 * c.expected, 1e-4f);
        EXPECT_NEAR(b->Velocity().y, -30 * c.expected, 1e-4f);
        // Either way it acts once: the next step leaves the velocity alone.
        w.Frame(kStep);
        EXPECT_NEAR(b->Velocity().x, 60 * c.expected, 1e-4f);
    }
}

// Box2D recomputes the mass from fixtures (there are none) when rotation is
// locked or the body type changes; the set mass must survive that.
TEST_F(Body2DTest, MassSurvivesConstraintAndTypeChanges) {
    struct Case {
        const char* name;
        void (*change)(Body2D&);
    };
    // Each change makes Box2D work the mass out again; the last two also undo themselves, so the
    // body ends up free to move as before.
    const Case cases[] = {
        {"freeze rotation", [](Body2D& b) { b.SetConstraints(Constraints::FreezeRotation); }},
        {"freeze and release all",
         [](Body2D& b) {
             b.SetConstraints(Constraints::FreezeAll);
             b.SetConstraints(Constraints::None);
         }},
        {"kinematic and back",
         [](Body2D& b) {
             b.SetKinematic(true);
             b.SetKinematic(false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        Body2D* b = w.CreateEntity("Box")->Add<Body2D>();
        b->SetGravityScale(0);
        b->SetMass(2);
        c.change(*b);
        // An impulse of 10 on mass 2 gives 5. Had the mass fallen back to 1 it would give 10, so
        // this checks the mass the solver uses and not just the one Mass() reports.
        b->AddForce({0, 10}, ForceMode::Impulse);
        EXPECT_NEAR(b->Velocity().y, 5.0f, 1e-5f);
        EXPECT_FLOAT_EQ(b->Mass(), 2.0f);
    }
}

TEST_F(Body2DTest, NonPositiveMassCountsAsOne) {
    body->SetGravityScale(0);
    // A mass of zero has no inverse to push with, so it is taken as 1: the impulse of 3 below
    // gives a velocity of 3.
    body->SetMass(0);
    EXPECT_FLOAT_EQ(body->Mass(), 1.0f);
    body->AddForce({0, 3}, ForceMode::Impulse);
    EXPECT_NEAR(body->Velocity().y, 3.0f, 1e-5f);
}

TEST_F(Body2DTest, GravityPullsEveryMassAlike) {
    World w;
    Body2D* heavy = w.CreateEntity("Heavy")->Add<Body2D>();
    // Five times the mass must fall no faster, because gravity is an acceleration and not a force
    // shared out by mass.
    heavy->SetMass(5);
    Body2D* light = w.CreateEntity("Light")->Add<Body2D>();
    for (int i = 0; i < 10; ++i) w.Frame(kStep);
    EXPECT_FLOAT_EQ(heavy->Velocity().y, light->Velocity().y);
    EXPECT_LT(heavy->Velocity().y, 0.0f);
}

TEST_F(Body2DTest, FrozenAxesDoNotMoveAtAll) {
    struct Case {
        const char* name;
        Constraints constraints;
        bool x, y, rotation;  // frozen
    };
    const Case cases[] = {
        {"none", Constraints::None, false, false, false},
        {"x", Constraints::FreezeX, true, false, false},
        {"y", Constraints::FreezeY, false, true, false},
        {"rotation", Constraints::FreezeRotation, false, false, true},
        {"x and y", Constraints::FreezePosition, true, true, false},
        {"all", Constraints::FreezeX | Constraints::FreezeY | Constraints::FreezeRotation, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        Entity* e = w.CreateEntity("Box");
        // The start is off the origin and turned, so a frozen axis that was reset to zero would
        // show up.
        e->transform().SetPosition({1.3f, 2.7f, 4});
        e->transform().SetEulerAngles({0, 0, 10});
        Body2D* b = e->Add<Body2D>();
        // The velocities are set before the constraints, so freezing has to stop a body that is
        // already moving.
        b->SetVelocity({3, 4});
        b->SetAngularVelocity(90);
        b->SetConstraints(c.constraints);
        EXPECT_EQ(b->GetConstraints(), c.constraints);
        for (int i = 0; i < 30; ++i) {
            // Pushes along frozen axes are swallowed too.
            if (i % 10 == 0) b->AddForce({200, 300});
            // Forces fall on steps 0, 10 and 20, impulses on steps 5, 15 and 25, so both kinds of
            // push meet the frozen axes while the body is being stepped.
            if (i % 10 == 5) b->AddForce({2, -3}, ForceMode::Impulse);
            w.Frame(kStep);
        }
        const Vec3 p = e->transform().Position();
        const float angle = e->transform().EulerAngles().z;
        if (c.x) {
            // Exact equality: a frozen axis may not drift even by a rounding error over the 30
            // steps.
            EXPECT_EQ(p.x, 1.3f);
            EXPECT_EQ(b->Velocity().x, 0.0f);
        } else {
            EXPECT_GT(p.x, 2.0f);
        }
        if (c.y) {
            EXPECT_EQ(p.y, 2.7f);
            EXPECT_EQ(b->Velocity().y, 0.0f);
        } else {
            EXPECT_NE(p.y, 2.7f);
        }
        if (c.rotation) {
            EXPECT_EQ(angle, 10.0f);
            EXPECT_EQ(b->AngularVelocity(), 0.0f);
        } else {
            // Thirty steps are 0.6 s, so 90 degrees a second turns the body from 10 to 64 degrees.
            EXPECT_NEAR(angle, 10.0f + 90.0f * 30 * kFixedDelta, 0.01f);
        }
        EXPECT_EQ(p.z, 4.0f);
    }
}

TEST_F(Body2DTest, ReleasingConstraintsFreesMovementAndRotation) {
    // Frozen first and released later, to show that the freeze leaves nothing behind: gravity and
    // spin work again on the same body.
    body->SetConstraints(Constraints::FreezeAll);
    Steps(5);
    EXPECT_EQ(Pos(), Vec3{});
    body->SetConstraints(Constraints::None);
    body->SetAngularVelocity(45);
    Steps(5);
    EXPECT_LT(Pos().y, 0.0f);
    EXPECT_GT(Angle(), 0.0f);
    EXPECT_EQ(body->GetConstraints(), Constraints::None);
}

// While every body is frozen the step is skipped: a force pushed meanwhile
// must still last one step only, not wait for the body to be let go.
TEST_F(Body2DTest, AForceOnAFrozenBodyIsGoneWhenItIsReleased) {
    body->SetConstraints(Constraints::FreezeAll);
    Steps(1);
    // Pushed while frozen, and three steps pass before the release. Were the force still waiting,
    // the velocity checked at the end would be near 500 * 0.02 - 0.196 = 9.8 and not -0.196.
    body->AddForce({0, 500});
    Steps(3);
    EXPECT_EQ(Pos(), Vec3{});
    body->SetConstraints(Constraints::None);
    Steps(1);
    EXPECT_NEAR(body->Velocity().y, -9.81f * kFixedDelta, 1e-5f);  // gravity alone
}

TEST_F(Body2DTest, VelocityReadsBackAndMovesTheBody) {
    body->SetGravityScale(0);
    body->SetVelocity({2, -1});
    // Read before any step has run: the setter takes effect at once.
    EXPECT_EQ(body->Velocity(), (Vec2{2, -1}));
    Steps(10);
    // Ten steps are 0.2 s, so the body moves 0.4 along x and -0.2 along y.
    EXPECT_NEAR(Pos().x, 2 * 10 * kFixedDelta, 1e-5f);
    EXPECT_NEAR(Pos().y, -1 * 10 * kFixedDelta, 1e-5f);
    EXPECT_EQ(body->Velocity(), (Vec2{2, -1}));
}

TEST_F(Body2DTest, SetPositionMovesEntityAndBodyKeepingVelocityAndDepth) {
    entity->transform().SetPosition({0, 0, 3});
    body->SetGravityScale(0);
    body->SetVelocity({1, 0});
    body->SetPosition({5, 6});
    // The entity has moved before any step runs, and its z of 3 is kept because the body knows x
    // and y only.
    EXPECT_EQ(Pos(), (Vec3{5, 6, 3}));
    Steps(1);
    EXPECT_NEAR(Pos().x, 5 + kFixedDelta, 1e-5f);
    EXPECT_EQ(Pos().y, 6.0f);
}

TEST_F(Body2DTest, KinematicBodyIgnoresGravityAndForces) {
    body->SetKinematic(true);
    body->SetVelocity({1, 0});
    // Both kinds of push are tried. The set velocity still carries a kinematic body, here 5 * 0.02
    // = 0.1 along x.
    body->AddForce({0, 500});
    body->AddForce({0, 500}, ForceMode::Impulse);
    Steps(5);
    EXPECT_NEAR(Pos().x, 5 * kFixedDelta, 1e-5f);
    EXPECT_EQ(Pos().y, 0.0f);
}

TEST_F(Body2DTest, DragSlowsTheBody) {
    body->SetGravityScale(0);
    body->SetDrag(5);
    body->SetVelocity({10, 0});
    Steps(10);
    // The bounds are loose on purpose: drag must take at least 3 of the 10 units in 0.2 s, yet may
    // not stop the body or turn it round.
    EXPECT_LT(body->Velocity().x, 10.0f * 0.7f);
    EXPECT_GT(body->Velocity().x, 0.0f);
}

// Behaviours of a fighter push in FixedUpdate; the step right after applies it.
TEST_F(Body2DTest, ForceAddedInFixedUpdateActsInThatStep) {
    // Pushes once from FixedUpdate; the done flag keeps later steps from adding more. The target
    // is set after Add, so it must be in place before the first frame runs FixedUpdate.
    struct Pusher : eng::Behaviour {
        Body2D* target = nullptr;
        bool done = false;
        void FixedUpdate() override {
            if (!done) target->AddForce({50, 0});
            done = true;
        }
    };
    body->SetGravityScale(0);
    world.CreateEntity("Pusher")->Add<Pusher>()->target = body;
    Steps(1);
    // FixedUpdate has to run before the solver within the same step, or the velocity would still
    // be zero here instead of 50 * 0.02 = 1.
    EXPECT_NEAR(body->Velocity().x, 50 * kFixedDelta, 1e-5f);
}

TEST_F(Body2DTest, DisabledBehaviourStopsSimulatingAndIgnoresForces) {
    body->SetGravityScale(0);
    body->SetVelocity({1, 0});
    // Disabling keeps the velocity but drops pushes: after enabling, the body goes on at (1, 0)
    // with no trace of the impulse of 100.
    body->SetEnabled(false);
    EXPECT_FALSE(body->Simulated());
    body->AddForce({0, 100}, ForceMode::Impulse);
    Steps(5);
    EXPECT_EQ(Pos(), Vec3{});
    body->SetEnabled(true);
    Steps(1);
    EXPECT_NEAR(Pos().x, kFixedDelta, 1e-6f);
    EXPECT_EQ(body->Velocity(), (Vec2{1, 0}));
}

TEST_F(Body2DTest, ListsItsSceneFields) {
    eng::FieldTable table;
    body->Fields(table);
    // These names are the keys scene files use, so renaming one would break the scenes that set
    // it.
    for (const char* name : {"gravityScale", "mass", "drag", "angularDrag", "freezeX", "freezeY", "freezeRotation",
                             "kinematic"})
        EXPECT_NE(table.Find(name), nullptr) << name;
}

// The content loader's path: a registered type, fields written before it wakes.
TEST(Body2DContent, FieldsSetBeforeWakingShapeTheBody) {
    const eng::ComponentType* type = eng::ComponentRegistry::Global().Find("Body2D");
    ASSERT_NE(type, nullptr);
    // No entity holds the behaviour yet, so there is no world to make a body in; values written
    // now must be kept until it is attached.
    std::unique_ptr<eng::Behaviour> made = type->make();
    ASSERT_NE(dynamic_cast<Body2D*>(made.get()), nullptr);

    eng::FieldTable table;
    // The table holds untyped pointers into the behaviour itself, so each cast below has to name
    // the field's true type.
    made->Fields(table);
    *static_cast<float*>(table.Find("mass")->target) = 4;
    *static_cast<float*>(table.Find("gravityScale")->target) = 0;
    *static_cast<bool*>(table.Find("freezeY")->target) = true;

    World world;
    Entity* e = world.CreateEntity("Crate");
    // Ownership passes to the entity here and b is only a borrowed pointer. The fields must be
    // written before this call, since it is what wakes the behaviour and shapes the body from
    // them.
    auto* b = static_cast<Body2D*>(e->Attach(std::move(made), type->hooks));
    EXPECT_FLOAT_EQ(b->Mass(), 4.0f);
    EXPECT_EQ(b->GetConstraints(), Constraints::FreezeY);
    b->AddForce({8, 8}, ForceMode::Impulse);
    // The impulse of 8 on mass 4 gives 2 along x, while the frozen y takes nothing.
    EXPECT_NEAR(b->Velocity().x, 2.0f, 1e-5f);
    EXPECT_EQ(b->Velocity().y, 0.0f);
}
