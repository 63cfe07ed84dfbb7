// Lunge, arc jump with its shadow, flight and the sword summon.

#include <cmath>

#include "tests/game/player/PlayerWorld.h"

namespace playertest {
namespace {

class PlayerJumps : public PlayerWorld {
protected:
    // Looked up by name in the whole world, so it is found both under the player and while
    // detached during a jump.
    eng::Entity* Shadow() { return world->Find("shadow"); }
};

// A height of 1 gives 4 * 1 = 4 units, from x 10 to 14. The height is checked on each frame, so
// even a brief hop that came back down would fail.
TEST_F(PlayerJumps, LungeMovesFourTimesTheHeightAlongTheFacing) {
    Player* p = ReadyPlayer({10, -10, 0});
    const eng::Vec3 start = p->transform().Position();
    p->Jump(1);
    for (int i = 0; i < 36; ++i) {
        Frames(1);
        EXPECT_FLOAT_EQ(p->transform().Position().y, start.y);
    }
    EXPECT_NEAR(p->transform().Position().x, 14, 0.2f);  // the last sample falls just short
    EXPECT_LE(p->transform().Position().x, 14);
    EXPECT_FALSE(p->Sky());
}

// A jump of height 2 facing left covers 4 * 2 = 8 units, from x 10 to 2. Its peak is halfway, at x
// 6, and 2 above the take-off line, at y -8.
TEST_F(PlayerJumps, ArcJumpPeaksMidwayAndLandsOnTheTakeOffLine) {
    Player* p = ReadyPlayer({10, -10, 0});
    p->FaceDirection = {-1, 0, 0};
    p->Direction = {-1, 0, 0};
    eng::Entity* shadow = Shadow();
    const float shadowY = shadow->transform().Position().y;
    p->RealJump(2);
    EXPECT_EQ(shadow->transform().Parent(), nullptr);
    EXPECT_FALSE(p->entity().Get<ActiveBase>()->Open);
    float minDist = 1e9f;
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        const eng::Vec3 at = p->transform().Position();
        // Frames rarely fall exactly on the peak, so the closest distance to (6, -8) over the
        // whole flight is kept.
        minDist = std::min(minDist, std::hypot(at.x - 6, at.y + 8));
        // The fixed height is checked only while the shadow is detached, since after landing it
        // belongs to the player again.
        if (shadow->transform().Parent() == nullptr) {
            EXPECT_FLOAT_EQ(shadow->transform().Position().y, shadowY);
        }
    }
    EXPECT_LT(minDist, 0.15f);  // passes (6, -8) at mid-time
    const eng::Vec3 end = p->transform().Position();
    EXPECT_NEAR(end.x, 2, 0.3f);
    EXPECT_FLOAT_EQ(end.y, -10);
    EXPECT_EQ(shadow->transform().Parent(), &p->entity());
    EXPECT_FLOAT_EQ(shadow->transform().Position().y, shadowY);
    EXPECT_TRUE(p->entity().Get<ActiveBase>()->Open);
    // The shadow is still the one the next jump leaves on the ground.
    p->RealJump(0);
    // Height 0 still detaches the shadow and runs the full jump, but covers no distance, so x
    // stays the same.
    EXPECT_EQ(shadow->transform().Parent(), nullptr);
    Seconds(0.6f);
    EXPECT_EQ(shadow->transform().Parent(), &p->entity());
    EXPECT_NEAR(p->transform().Position().x, end.x, 1e-4f);
}

TEST_F(PlayerJumps, SwordRisesTurnsOnceAndComesBack) {
    Player* p = ReadyPlayer();
    p->SpawnSword({100, -10, 3});
    eng::Entity* sword = world->Find("Sword");
    ASSERT_NE(sword, nullptr);
    Seconds(1);
    EXPECT_NEAR(sword->transform().Position().x, 100, 1e-4f);
    EXPECT_NEAR(sword->transform().Position().y, -5.5f, 0.05f);
    EXPECT_FLOAT_EQ(sword->transform().Position().z, 3);
    // The summon takes about two seconds: up 4.5 units in the first, back down to the start in the
    // second.
    Seconds(1.1f);
    EXPECT_NEAR(sword->transform().Position().y, -10, 0.2f);
    // A full turn can read slightly below 0 or just under 360. Adding 360 before the remainder
    // turns -0.2 into 359.8, and the check accepts both sides of the wrap.
    const float turn = std::fmod(sword->transform().EulerAngles().z + 360.0f, 360.0f);
    EXPECT_TRUE(turn < 0.5f || turn > 359.5f) << turn;
    // It is a pickup now.
    ASSERT_FALSE(dc->canInteractive.empty());
    EXPECT_EQ(dc->canInteractive.back().Get(), sword);
}

TEST_F(PlayerJumps, SwordPickedUpWhileRisingEndsTheSummonQuietly) {
    Player* p = ReadyPlayer();
    p->SpawnSword({0, -10, -5});
    Frames(10);
    world->Destroy(world->Find("Sword"));
    // This outlasts the whole summon, so the routine has to cope with its sword being gone and
    // must not bring it back.
    Seconds(2.5f);
    EXPECT_EQ(world->Find("Sword"), nullptr);
}

TEST_F(PlayerJumps, FlightTakesOffForOneSecondThenSteersAtAnyHeight) {
    Player* p = ReadyPlayer({0, -10, 0});
    p->StartRoutine(p->Fly());
    EXPECT_TRUE(p->isstop);
    EXPECT_TRUE(p->FlyState);
    EXPECT_TRUE(p->Sky());
    // Up is held from the start of take-off, yet the player has risen only 1.86 after 0.9 s. Once
    // steering begins, the same input lifts it more than 6 in one second.
    Axes(0, 1);
    Seconds(0.9f);
    EXPECT_TRUE(p->isstop);
    EXPECT_NEAR(p->transform().Position().y, -8.14f, 0.05f);
    EXPECT_FALSE(world->Find("wings"));
    Seconds(0.2f);
    EXPECT_FALSE(p->isstop);
    EXPECT_TRUE(world->Find("wings"));
    EXPECT_EQ(AnimOf(*p).Controller(), anims.Find("PlayerFly"));
    const float y0 = p->transform().Position().y;
    Seconds(1);
    EXPECT_GT(p->transform().Position().y, -5.48f);  // beyond the street's depth band
    EXPECT_GT(p->transform().Position().y, y0 + 6);
}

}  // namespace
}  // namespace playertest
