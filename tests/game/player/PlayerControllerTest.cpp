// The player's start, intro, input limits, speeds, waking and recovery.

#include "tests/game/player/PlayerWorld.h"

namespace playertest {
namespace {

using PlayerController = PlayerWorld;

// The stored MaxHealth must be in the settings before the player is made, because health is taken
// from them at the start. The lambda sets the range on the player beforehand to show that a
// missing setting does not overwrite it.
TEST_F(PlayerController, StartsRegisteredWithStoredHealthAndTheTemplateRange) {
    world->Settings().SetInt("MaxHealth", 400);
    Player* p = MakePlayer({0, -10, 0}, [](Player& pl) { pl.NormAttackRange = 5; });
    Frames(1);
    EXPECT_EQ(Player::instance.Get(), p);
    EXPECT_TRUE(DataBase::GameBegin);
    ASSERT_EQ(dc->allEnemy.size(), 1u);
    EXPECT_EQ(dc->allEnemy[0].Get(), &p->entity());
    EXPECT_FLOAT_EQ(p->health, 400);
    EXPECT_FLOAT_EQ(p->MaxHealth, 400);
    EXPECT_FLOAT_EQ(p->NormAttackRange, 5);  // nothing stored: the template's value stands
    EXPECT_EQ(p->FlyanimatorNoraml, anims.Find("Player"));
    EXPECT_FLOAT_EQ(healthBar->Value(), 0);  // starting does not touch the bar
    // A quarter second is just past the intro's hit at 0.2 s. That hit costs a flat 4 health
    // whatever the maximum is: 400 drops to 396 here, and 200 to 196 in the next test.
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(healthBar->Value(), 0.99f);  // 396 / 400 after the intro's knock
}

TEST_F(PlayerController, IntroKnocksAtAFifthOfASecondAndFreesInputAfterThree) {
    Player* p = MakePlayer({0, -10, 0});
    // The axis is held from before the first frame, so any input that leaks through during the
    // intro shows up as a change in x.
    Axes(1, 0);
    Seconds(0.18f);
    EXPECT_FLOAT_EQ(p->health, 200);
    // The waits add up: 0.18 s is before the hit, 0.23 s after it, 0.5 s after the push has ended,
    // and 2.9 s and 3.1 s lie on either side of the moment input is freed.
    Seconds(0.05f);
    EXPECT_FLOAT_EQ(p->health, 196);
    EXPECT_EQ(State(*p), "gethurt1");
    Seconds(0.27f);
    EXPECT_EQ(Plays("24_sound_GoodSmack1.wav"), 1);
    // The knock pushed it back 0.4; holding the axis does not move it further.
    EXPECT_FLOAT_EQ(p->transform().Position().x, -0.4f);
    Seconds(2.4f);  // 2.9 s in
    EXPECT_FALSE(p->animaover);
    EXPECT_FLOAT_EQ(p->transform().Position().x, -0.4f);
    Seconds(0.2f);
    EXPECT_TRUE(p->animaover);
    EXPECT_GT(p->transform().Position().x, 0);
}

TEST_F(PlayerController, AnyAxisValueWalksAtFullSpeedAndShiftRuns) {
    struct Case {
        float h;
        bool shift;
        bool fly;
        float speed;
    } cases[] = {{0.2f, false, false, 7}, {1, false, false, 7}, {-0.01f, false, false, -7},
                 {0.5f, true, false, 13}, {1, true, true, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "h " << c.h << " shift " << c.shift << " fly " << c.fly);
        Release();
        Player* p = ReadyPlayer({0, -10, 0});
        p->FlyState = c.fly;
        Axes(c.h, 0);
        Hold(eng::Key::LeftShift, c.shift);
        // Sampling starts after this step, so the distance below covers only steps taken at the
        // final speed.
        FixedSteps(1);  // direction and speed are set on the first step
        const float x0 = p->transform().Position().x;
        // Sixty frames need not hold exactly 50 fixed steps, so the expected distance comes from
        // the steps that really ran: 50 steps at speed 7 give 7 * 50 * 0.02 = 7 units.
        const uint64_t steps0 = world->Time().fixedStepCount;
        Frames(60);
        const float seconds = static_cast<float>(world->Time().fixedStepCount - steps0) * 0.02f;
        EXPECT_NEAR(p->transform().Position().x - x0, c.speed * seconds, 0.001f);
        // The tolerance lets the count be one step off, 49 to 51 steps.
        EXPECT_NEAR(seconds, 1, 0.021f);
        EXPECT_FLOAT_EQ(p->RunSpeed, std::abs(c.speed));
        // Each case gets a fresh player, so the old one is destroyed and the enemy list emptied
        // before the next is made.
        world->Destroy(&p->entity());
        Frames(1);
        dc->allEnemy.clear();
    }
}

// Only the outward direction is cut to zero: at 503 moving left is blocked, at 504 it is allowed.
// On the right 542.55 still passes and 542.6 does not. Without the boss flag, 503 is free to
// cross.
TEST_F(PlayerController, BossArenaHoldsTheXAxis) {
    struct Case {
        float x, h, dir;
        bool boss;
    } cases[] = {{503, -1, 0, true},  {504, -1, -1, true}, {542.55f, 1, 1, true},
                 {542.6f, 1, 0, true}, {503, -1, -1, false}};
    Player* p = ReadyPlayer({0, -10, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << " h " << c.h);
        DataBase::boss = c.boss;
        p->transform().SetPosition({c.x, -10, 0});
        Axes(c.h, 0);
        FixedSteps(1);
        EXPECT_EQ(p->Direction.x, c.dir);
    }
}

// On foot, vertical input is also halved, so 1 at y -6 gives 0.5. In flight it passes unchanged,
// 0.8 staying 0.8 even well outside the band.
TEST_F(PlayerController, DepthBandStopsOnFootButNotInFlight) {
    struct Case {
        float y, v, dir;
        bool fly;
    } cases[] = {{-5.0f, 1, 0, false},      {-6.0f, 1, 0.5f, false}, {-16.7f, -1, 0, false},
                 {-16.0f, -1, -0.5f, false}, {-3.0f, 0.8f, 0.8f, true}, {-30.0f, -0.8f, -0.8f, true}};
    Player* p = ReadyPlayer({0, -10, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "y " << c.y << " v " << c.v);
        p->FlyState = c.fly;
        p->transform().SetPosition({0, c.y, 0});
        Axes(0, c.v);
        FixedSteps(1);
        EXPECT_FLOAT_EQ(p->Direction.y, c.dir);
    }
}

TEST_F(PlayerController, CarryingWalksAtFourAndNeverRuns) {
    Player* p = ReadyPlayer({0, -10, 0});
    eng::Entity* prop = MakePickup("crate", {1, -10, 0}, true);  // Frames(1) lets it register
    Frames(1);
    p->Holdup();
    p->HoldupOver();
    ASSERT_EQ(p->holdentity.Get(), prop);
    Axes(1, 0);
    Hold(eng::Key::LeftShift);
    // These frames let a fixed step pick up the axis and the carrying speed before x is sampled.
    Frames(2);
    const float x0 = p->transform().Position().x;
    Frames(60);
    EXPECT_FALSE(p->IsRun);
    EXPECT_FLOAT_EQ(p->RunSpeed, 4);
    EXPECT_NEAR(p->transform().Position().x - x0, 4, 0.1f);
}

TEST_F(PlayerController, WakesFightersStrictlyWithinThirtyInThePlane) {
    Player* p = ReadyPlayer({0, -10, 0});
    Base* at30 = MakeFighter("far", {30, -10, 0});
    Base* near = MakeFighter("near", {29.9f, -10, 0});
    Base* deep = MakeFighter("deep", {0, -10, 500});  // z does not count
    Base* diag = MakeFighter("diag", {18, 14, 0});    // 18, 24 away: exactly 30
    // Set beforehand so the test proves the flag is cleared out of range, not merely left unset.
    at30->BrainBegin = true;
    Frames(2);
    EXPECT_FALSE(at30->BrainBegin);
    EXPECT_TRUE(near->BrainBegin);
    EXPECT_TRUE(deep->BrainBegin);
    EXPECT_FALSE(diag->BrainBegin);
    EXPECT_TRUE(p->BrainBegin);  // the player is in the list too
}

TEST_F(PlayerController, StartBrainWaitsForTheHurtCounter) {
    Player* p = ReadyPlayer({0, -10, 0});
    p->GetAttack(1, nullptr);
    // The counter rests at 1 and one hit makes it 2. While it is above 1, StartBrain leaves the
    // player stopped and hurt.
    ASSERT_EQ(p->Continuitygetattack(), 2);
    p->StartBrain();
    EXPECT_TRUE(p->isstop);
    EXPECT_TRUE(p->GetHurt);
    // At 0.01 a frame, 0.5 takes 50 frames, about 0.83 s at 60 frames a second, so one second is
    // enough.
    Seconds(1);  // the 0.5 countdown runs out at 0.01 a frame, then "recover" calls again
    EXPECT_EQ(p->Continuitygetattack(), 1);
    EXPECT_FALSE(p->isstop);
    EXPECT_FALSE(p->GetHurt);
    EXPECT_EQ(State(*p), "idle");
}

}  // namespace
}  // namespace playertest
