// Grab: the sword starts flight, a medical kit heals, a prop is carried; the throw.

#include "tests/game/player/PlayerWorld.h"

namespace playertest {
namespace {

using PlayerGrab = PlayerWorld;

TEST_F(PlayerGrab, LWithNothingNearPlaysTheGrabAndReturnsToIdle) {
    Player* p = ReadyPlayer();
    MakePickup("医疗包", {5, -10, 0});  // beyond 3.5
    Hold(eng::Key::L);
    // The key is down for a single fixed step, so the grab starts once and is not started again
    // when the clip ends.
    FixedSteps(1);
    EXPECT_EQ(State(*p), "holdup");
    Release();
    Seconds(0.5f);
    EXPECT_EQ(p->holdentity.Get(), nullptr);
    EXPECT_EQ(State(*p), "idle");
    EXPECT_FALSE(AnimOf(*p).GetBool("holdup"));
    EXPECT_TRUE(AcceptsInput(*p));
    // The kit out of reach is still listed as a pickup, so a failed grab consumes nothing.
    EXPECT_EQ(dc->canInteractive.size(), 1u);
}

// The maximum is 200, so a kit is worth 100: 50 becomes 150, while 150 would reach 250 and is
// capped at 200. The kit's name has a suffix here, so it must be recognised without an exact
// match.
TEST_F(PlayerGrab, MedicalKitHealsHalfOfMaximumCapped) {
    struct Case {
        float from, to;
    } cases[] = {{50, 150}, {150, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        Player* p = ReadyPlayer();
        eng::Entity* kit = MakePickup("医疗包 small", {1, -10, 0});
        Frames(1);
        // Health is set only now because making the player ready includes the intro's hit, which
        // would change it.
        p->health = c.from;
        p->Holdup();
        EXPECT_FLOAT_EQ(p->health, c.to);
        EXPECT_FLOAT_EQ(healthBar->Value(), c.to / 200);
        EXPECT_TRUE(dc->canInteractive.empty());
        EXPECT_TRUE(kit->IsDestroying());
        EXPECT_EQ(p->holdentity.Get(), nullptr);
        world->Destroy(&p->entity());
        dc->allEnemy.clear();
        Frames(1);
    }
}

// Both pickups are within the 3.5 reach, at 2 and 3, so distance alone decides. Each call uses one
// pickup, and the sword becomes the nearest only once the kit has left the list.
TEST_F(PlayerGrab, OnlyTheNearestPickupCounts) {
    Player* p = ReadyPlayer();
    MakePickup("医疗包", {2, -10, 0});
    eng::Entity* sword = MakePickup("Sword", {3, -10, 0});
    Frames(1);
    p->health = 100;
    p->Holdup();
    EXPECT_FLOAT_EQ(p->health, 200);
    EXPECT_FALSE(p->FlyState);
    EXPECT_FALSE(sword->IsDestroying());
    p->Holdup();  // now the sword is the nearest
    EXPECT_TRUE(sword->IsDestroying());
    EXPECT_TRUE(p->FlyState);
    EXPECT_TRUE(p->isstop);
}

TEST_F(PlayerGrab, CarriedPropSitsInTheHandTurnedAndAirborne) {
    Player* p = ReadyPlayer();
    eng::Entity* crate = MakePickup("crate", {1, -10, 0}, true);
    crate->transform().SetEulerAngles({0, 0, 30});
    Frames(1);
    p->Holdup();
    eng::Entity* hand = world->Find("hand");
    EXPECT_EQ(crate->transform().Parent(), hand);
    EXPECT_EQ(crate->Get<Interactive>()->holder.Get(), &p->entity());
    EXPECT_TRUE(crate->Get<Base>()->Sky());
    EXPECT_FALSE(crate->Get<ActiveBase>()->Open);
    EXPECT_EQ(dc->canInteractive.size(), 1u);  // a carried prop stays a pickup
    // With a prop in hand the holdup flag stays set next to idle. After an empty grab it is
    // cleared.
    p->HoldupOver();
    EXPECT_TRUE(AnimOf(*p).GetBool("holdup"));
    EXPECT_TRUE(AnimOf(*p).GetBool("idle"));
    // One second lets the turn finish and would give gravity time to pull the crate away from the
    // hand.
    Seconds(1);
    EXPECT_NEAR(crate->transform().EulerAngles().z, 150, 0.01f);
    // Held, not dropped: it neither falls out of the hand nor lands in it.
    EXPECT_NEAR(crate->transform().Position().y, hand->transform().Position().y, 1e-3f);
    EXPECT_TRUE(crate->Get<Base>()->Sky());
}

// The crate is picked up at y -8 while the player stands at -10. The throw gives it the player's
// ground line, so it must come down at -10 and not at its old height.
TEST_F(PlayerGrab, ThrowFlingsThePropToLandWhereThePlayerStands) {
    Player* p = ReadyPlayer({0, -10, 0});
    eng::Entity* crate = MakePickup("crate", {1, -8, 0}, true);  // picked up higher on the street
    Frames(2);
    p->Holdup();
    p->HoldupOver();
    Frames(1);
    p->FaceDirection = {-1, 0, 0};
    p->Direction = {-1, 0, 0};
    Hold(eng::Key::J);
    FixedSteps(1);
    EXPECT_EQ(State(*p), "throw");
    Release();
    // The throw clip lets go of the prop some frames after the key press. The loop ends as soon as
    // the hand is empty, or after 30 frames at the latest.
    for (int i = 0; i < 30 && p->holdentity != nullptr; ++i) Frames(1);
    EXPECT_EQ(crate->transform().Parent(), nullptr);
    EXPECT_EQ(crate->Get<Interactive>()->holder.Get(), nullptr);
    EXPECT_FALSE(AnimOf(*p).GetBool("holdup"));
    eng::Body2D* body = crate->Get<eng::Body2D>();
    // A force shows up as velocity only after a physics step: 1700 * 0.02 = 34 to the left, hence
    // the limit of -30.
    FixedSteps(1);
    EXPECT_LT(body->Velocity().x, -30);  // 1700 / mass 1 over one 0.02 s step
    EXPECT_GT(body->Velocity().y, 10);
    EXPECT_FLOAT_EQ(crate->Get<Base>()->Ground_y, p->Ground_y);
    Seconds(3);
    EXPECT_FALSE(crate->Get<Base>()->Sky());
    EXPECT_FLOAT_EQ(crate->transform().Position().y, -10);
    EXPECT_TRUE(AcceptsInput(*p));
    // The player walks again.
    Axes(1, 0);
    const float x0 = p->transform().Position().x;
    FixedSteps(5);
    EXPECT_GT(p->transform().Position().x, x0);
}

TEST_F(PlayerGrab, ThrowingNothingChangesNothing) {
    Player* p = ReadyPlayer();
    // Set beforehand so that a throw with empty hands would be noticed if it cleared the flag.
    p->IsAttack = true;
    p->Throw();
    EXPECT_TRUE(p->IsAttack);
}

}  // namespace
}  // namespace playertest
