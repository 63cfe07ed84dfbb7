// Depth placement (z follows y so lower things draw in front) and the props
// the player picks up.

#include <gtest/gtest.h>

#include "engine/physics/Body2D.h"
#include "game/fighters/ActiveBase.h"
#include "game/fighters/Base.h"
#include "game/fighters/Interactive.h"
#include "game/fighters/StaticBase.h"
#include "tests/game/fighters/EnemyWorld.h"

namespace {

class DepthPlacementTest : public test::EnemyWorld {
protected:
    void SetUp() override { BuildStreet(); }
};

TEST_F(DepthPlacementTest, ActiveBaseTiesZToYEachFixedStep) {
    eng::Entity* e = Make("Thing", {3, -4, 7});
    auto* depth = e->Add<ActiveBase>();
    OneFixedStep();
    EXPECT_EQ(e->transform().Position(), (eng::Vec3{3, -4, -2}));

    depth->Open = false;
    e->transform().SetPosition({3, -6, 7});
    OneFixedStep();
    EXPECT_EQ(e->transform().Position().z, 7);
}

TEST_F(DepthPlacementTest, StaticBasePlacesOnceAtStart) {
    eng::Entity* e = Make("Lamp", {0, 6, 0});
    e->Add<StaticBase>();
    Frames(1);
    EXPECT_EQ(e->transform().Position().z, 3);
    e->transform().SetPosition({0, 2, 3});
    Frames(5);
    EXPECT_EQ(e->transform().Position().z, 3);
}

TEST_F(DepthPlacementTest, FighterDepthFreezesInTheAirAndResumesOnLanding) {
    EnemyBase* enemy = SpawnEnemy({0, -2, 0});
    Frames(2);
    ASSERT_EQ(Pos(enemy).z, -1);
    enemy->HurtFly();
    EXPECT_FALSE(enemy->entity().Get<ActiveBase>()->Open);
    Seconds(0.2);
    EXPECT_GT(Pos(enemy).y, -1.5f);
    EXPECT_EQ(Pos(enemy).z, -1);
    Seconds(2);
    EXPECT_TRUE(enemy->entity().Get<ActiveBase>()->Open);
}

TEST_F(DepthPlacementTest, InteractiveJoinsThePickupListAtStart) {
    eng::Entity* kit = world.Instantiate(Template("医疗包"));
    EXPECT_TRUE(DataBase::CanInteractive().empty());
    Frames(1);
    ASSERT_EQ(DataBase::CanInteractive().size(), 1u);
    EXPECT_EQ(DataBase::CanInteractive()[0], kit);
    EXPECT_EQ(kit->Name(), "医疗包");
    EXPECT_FALSE(Interactive::Carried(*kit));
}

// A carryable prop: a fighter with a pickup and depth placement, on a body.
class CarryTest : public DepthPlacementTest {
protected:
    void SetUp() override {
        DepthPlacementTest::SetUp();
        carrier = Make("Carrier", {0, -4, 0})->Add<Base>();
        carrier->health = 100;
        hand = Make("Hand", {0, -1, 0});
        hand->transform().SetParent(&carrier->entity());
        eng::Entity* e = Make("Crate", {1, -2, 0});
        prop = e->Add<Base>();
        prop->health = 20;
        e->Add<Interactive>();
        e->Add<ActiveBase>();
        Frames(2);
    }

    /// What the player's lift does: into the hand, airborne, body held still.
    void Lift() {
        eng::Entity& e = prop->entity();
        e.transform().SetParent(hand, true);
        e.transform().SetLocalPosition({0, 0, 0});
        e.Get<Interactive>()->holder = &carrier->entity();
        prop->Sky(true);
        e.Get<eng::Body2D>()->SetConstraints(eng::Constraints::FreezeAll);
    }

    /// What the player's throw does: out of the hand with the throw force.
    void Throw(float faceX) {
        eng::Entity& e = prop->entity();
        e.transform().SetParent(nullptr, true);
        e.Get<Interactive>()->Release(*carrier);
        auto* body = e.Get<eng::Body2D>();
        body->SetConstraints(eng::Constraints::None);
        body->SetVelocity({0, 0});
        body->AddForce({1700 * faceX, 850});
        e.Get<ActiveBase>()->Open = false;
    }

    Base* carrier = nullptr;
    eng::Entity* hand = nullptr;
    Base* prop = nullptr;
};

TEST_F(CarryTest, ReleaseClearsTheHolderAndTakesTheThrowersGroundLine) {
    Lift();
    EXPECT_TRUE(Interactive::Carried(prop->entity()));
    ASSERT_FLOAT_EQ(carrier->Ground_y, -4);
    prop->entity().Get<Interactive>()->Release(*carrier);
    EXPECT_FALSE(Interactive::Carried(prop->entity()));
    EXPECT_FLOAT_EQ(prop->Ground_y, -4);
}

// It lands where the thrower stands (y -5, having walked down the street
// while carrying), not back at the height it was picked up from (y -2).
TEST_F(CarryTest, ThrownPropLandsOnTheThrowersStreet) {
    Lift();
    Frames(3);
    carrier->transform().SetPosition({0, -5, 0});
    Frames(1);
    ASSERT_TRUE(prop->Sky());
    Throw(-1);
    Seconds(0.1);
    EXPECT_LT(Pos(prop).x, 0);
    Seconds(3);
    EXPECT_FALSE(prop->Sky());
    EXPECT_FLOAT_EQ(Pos(prop).y, -5);
    EXPECT_TRUE(prop->entity().Get<ActiveBase>()->Open);
}

// A hand lower than the height the prop was picked up from: the prop must
// stay in the hand rather than "land" there. Off until the fighter's landing
// test skips carried props (Interactive::Carried).
TEST_F(CarryTest, CarriedPropDoesNotLandInTheHand) {
    hand->transform().SetPosition({0, -3, 0});
    Lift();
    Seconds(1);
    EXPECT_TRUE(prop->Sky());
    EXPECT_EQ(prop->entity().transform().Parent(), hand);
    EXPECT_NEAR(Pos(prop).y, -3, 0.02f);
}

}  // namespace
