/*
 * Tests a ball that serves a squad of footballers: when it attacks, how one attack runs over time,
 * and how a hit sends it back into its own side. Squad spawns four footballers and hands them to
 * the ball, Wake gets them ready, and StandIn supplies the player who completes the conditions for
 * an attack. The tests know an attack by its seal sound, so they run frames until Seals rises and
 * measure from there. Hits on the ball go through GetAttack, which picks an aim that is struck
 * only when the flight ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/game/enemies/BossWorld.h"
#include "tests/game/enemies/FootballWorld.h"

namespace {

class footballTest : public test::FootballWorld {
protected:
    void SetUp() override { BuildPitch(); }

    /// A stand-in player that joins the fighter list, with the stage running.
    test::StandInPlayer* StandIn(eng::Vec3 pos) {
        eng::Entity* e = Make("Player", pos);
        e->SetTag("Player");
        auto* p = e->Add<test::StandInPlayer>();
        p->health = 200;
        DataBase::AllEnemy().push_back(e);
        DataBase::GameBegin = true;
        return p;
    }

    /// Four footballers around x 104 and the ball serving them, all started.
    test::FootballWorld::Squad Squad() {
        test::FootballWorld::Squad s;
        // The order matters: a rebound aims at the first footballer in this list who still exists.
        s.boys = {SpawnBoy("football1", {102, -9.5f, -4.75f}), SpawnBoy("football2", {102, -12.5f, -6.25f}),
                  SpawnBoy("football3", {106, -12.5f, -6.25f}), SpawnBoy("football4", {106, -9.5f, -4.75f})};
        s.ball = SpawnBall({104, -11, -5.5f}, s.boys);
        Frames(1);
        return s;
    }
    // The sound is played once as an attack begins, so this is also the number of attacks so far.
    int Seals() const { return Plays(kSealSound); }
};

TEST_F(footballTest, ReadyAndOverFollowTheFootballersStillPresent) {
    auto s = Squad();
    OneFixedStep();
    EXPECT_FALSE(s.ball->isallrepare);
    EXPECT_FALSE(s.ball->over);

    Wake({s.boys[0], s.boys[1], s.boys[2]});
    Seconds(1.6);
    EXPECT_FALSE(s.ball->isallrepare) << "the fourth is still playing";

    world.Destroy(&s.boys[3]->entity());
    Frames(1);
    // The ball brings its flags up to date in the fixed step, so one must run after the footballer
    // is gone.
    OneFixedStep();
    EXPECT_TRUE(s.ball->isallrepare) << "a destroyed footballer counts as gone";
    EXPECT_FALSE(s.ball->over);

    for (int i = 0; i < 3; ++i) world.Destroy(&s.boys[static_cast<size_t>(i)]->entity());
    Frames(1);
    OneFixedStep();
    EXPECT_TRUE(s.ball->over);
    // With nobody left the squad still counts as ready; over is set besides, not instead.
    EXPECT_TRUE(s.ball->isallrepare);
}

struct WaitCase {
    const char* what;
    float playerX;      // the ball stands at 104 (and the squad around it)
    bool allReady;
    bool gameBegun;
    bool attacks;
};

TEST_F(footballTest, AttacksOnlyWhileEveryConditionHolds) {
    // Distances are taken from the ball at 104: 124.5 is 20.5 away and too far, 123.5 is 19.5 away
    // and in range.
    const WaitCase cases[] = {
        {"all ready, player near", 100, true, true, true},
        {"one footballer never reached", 100, false, true, false},
        {"the stage has not begun", 100, true, false, false},
        {"player 20 or more away in x", 124.5f, true, true, false},
        {"player just within 20", 123.5f, true, true, true},
    };
    for (const WaitCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = Squad();
        auto* p = StandIn({c.playerX, -11, -5.5f});
        // Must follow StandIn, which sets the flag to true.
        DataBase::GameBegin = c.gameBegun;
        if (c.allReady)
            Wake(s.boys);
        else
            Wake({s.boys[0], s.boys[1], s.boys[2]});
        // The cases share one scene and the count keeps growing, so only the rise within a case
        // tells anything.
        const int before = Seals();
        // Leaves room for the 1.6 s the squad is given to get ready and the 1.5 s from seal to
        // blow.
        Seconds(6);
        EXPECT_EQ(Seals() > before, c.attacks);
        EXPECT_EQ(!p->hits.empty(), c.attacks);
        // Clears the pitch for the next case, including the registered player and the fighter
        // list, which would otherwise still refer to what was destroyed.
        for (footboy* b : s.boys) world.Destroy(&b->entity());
        world.Destroy(&s.ball->entity());
        world.Destroy(&p->entity());
        DataBase::Player(nullptr);
        DataBase::AllEnemy().clear();
        Frames(1);
    }
}

TEST_F(footballTest, BeyondX165TheBallWaits) {
    auto* boy = SpawnBoy("keeper", {168, -11, -5.5f});
    football* ball = SpawnBall({170, -11, -5.5f}, {boy});
    Frames(1);
    Wake({boy});
    // Only 4 units from the ball, with its one footballer woken, so nothing but the limit at 165
    // can hold the attack back.
    auto* p = StandIn({166, -11, -5.5f});
    Seconds(5);
    EXPECT_EQ(Seals(), 0);
    p->transform().SetPosition({164.5f, -11, -5.5f});
    Seconds(1);
    EXPECT_EQ(Seals(), 1);
    (void)ball;
}

TEST_F(footballTest, OneCycleSealsSmashesAndTakesFourPointOneSeconds) {
    auto s = Squad();
    Wake(s.boys);
    Seconds(1.6);
    // The player comes only once the squad is ready, so the first seal marks the start of a fresh
    // cycle.
    auto* p = StandIn({98, -11.4f, -5.7f});
    // The first poll that sees it all.
    while (Seals() == 0) Frames(1);
    const double start = Now();
    ASSERT_EQ(CountNamed("封印"), 1);
    const eng::Entity* seal = FindNamed("封印");
    EXPECT_NEAR(seal->transform().Position().x, 98, 1e-4f);
    EXPECT_NEAR(seal->transform().Position().y, -11.4f, 1e-4f);
    EXPECT_EQ(s.ball->entity().Get<eng::Sprite>()->sortingOrder, 1);

    Seconds(1.0);
    EXPECT_GT(Pos(s.ball).y, -11 + 7) << "risen by 8";
    EXPECT_TRUE(p->hits.empty());

    while (p->hits.empty() && Now() - start < 2) Frames(1);
    ASSERT_EQ(p->hits.size(), 1u);
    // The blow falls 1.5 s after the seal, at the player's x; the next seal, 4.1 s after the
    // first, closes the cycle.
    EXPECT_NEAR(Now() - start, 1.5, 0.05);
    EXPECT_FLOAT_EQ(p->hits[0].first, 10);
    EXPECT_EQ(p->hits[0].second, &s.ball->entity());
    EXPECT_NEAR(Pos(s.ball).x, 98, 1e-3f);

    while (Seals() == 1 && Now() - start < 6) Frames(1);
    EXPECT_NEAR(Now() - start, 4.1, 0.05);
}

TEST_F(footballTest, EveryAttackSpinsTwoWholeTurns) {
    auto s = Squad();
    Wake(s.boys);
    Seconds(1.6);
    StandIn({98, -11, -5.5f});
    for (int cycle = 0; cycle < 3; ++cycle) {
        SCOPED_TRACE(cycle);
        while (Seals() == cycle) Frames(1);
        Seconds(1.0);
        // Caught in mid-turn. The upper bound also shows that the angle started again from zero,
        // since a second spin added to the first would already be past 720.
        const float z = s.ball->transform().EulerAngles().z;
        EXPECT_GT(z, 100);
        EXPECT_LT(z, 700);
        Seconds(1.1);
        EXPECT_NEAR(s.ball->transform().EulerAngles().z, 720, 1e-3f);
    }
}

TEST_F(footballTest, SmashHitsEveryFighterInReachButNeverTheBall) {
    auto s = Squad();
    Wake(s.boys);
    Seconds(1.6);
    auto* p = StandIn({98, -11, -5.5f});
    EnemyBase* near = SpawnEnemy({99.5f, -11.5f}, 30);
    EnemyBase* far = SpawnEnemy({94, -11}, 30);
    Frames(1);
    Stand(near);
    Stand(far);
    // Depth goes with half of y on this pitch, so -11.5 is paired with -5.75. This enemy is 1.5
    // units from the player in x and loses 10 health; the other, 4 units away, loses none.
    near->transform().SetPosition({99.5f, -11.5f, -5.75f});
    far->transform().SetPosition({94, -11, -5.5f});
    const float ballHealth = s.ball->health;
    while (p->hits.empty()) Frames(1);
    EXPECT_FLOAT_EQ(near->health, 20);
    EXPECT_FLOAT_EQ(far->health, 30);
    EXPECT_FLOAT_EQ(s.ball->health, ballHealth);
}

TEST_F(footballTest, HitSendsTheBallIntoTheFirstSurvivingFootballer) {
    auto s = Squad();
    Wake(s.boys);
    Seconds(1.6);
    world.Destroy(&s.boys[0]->entity());
    Frames(1);
    Base& second = Fighter(s.boys[1]);
    ASSERT_TRUE(second.ImmuneGetattack);
    const int hitsBefore = Plays(kHit);

    s.ball->GetAttack(5, nullptr);
    EXPECT_FLOAT_EQ(s.ball->health, 295);
    EXPECT_TRUE(s.ball->abilitybreak);
    // The first footballer is gone, so the aim falls to the second at once, before the ball has
    // moved.
    EXPECT_EQ(s.ball->aim.Get(), &s.boys[1]->entity());

    // The flight is nearly over and the aim still unhurt: the damage comes with the landing,
    // between 0.5 and 0.65 s after the hit.
    Seconds(0.5);
    EXPECT_FLOAT_EQ(second.health, 100);
    EXPECT_NEAR(Pos(s.ball).x, Pos(s.boys[1]).x, 1.1f);
    Seconds(0.15);
    EXPECT_LE(second.health, 0) << "immune to reactions, not to the blow";
    EXPECT_GT(Plays(kHit), hitsBefore);
}

TEST_F(footballTest, HitWithNoFootballerLeftOnlyCostsHealth) {
    football* ball = SpawnBall({104, -11, -5.5f}, {});
    Frames(1);
    const eng::Vec3 at = Pos(ball);
    // Takes exactly the ball's whole health. With an empty squad there is no aim, so the ball must
    // stay where it is.
    ball->GetAttack(300, nullptr);
    EXPECT_FLOAT_EQ(ball->health, 0);
    EXPECT_FALSE(InAllEnemy(&ball->entity())) << "a spent ball can no longer be found by attacks";
    Seconds(1);
    EXPECT_EQ(Pos(ball), at);
}

TEST_F(footballTest, ReboundAtAFootballerDestroyedMeanwhileLandsOnNobody) {
    auto s = Squad();
    s.ball->GetAttack(5, nullptr);
    // Destroyed while the rebound is under way. No new aim is chosen for it, so the second
    // footballer keeps his full 100 health.
    world.Destroy(&s.boys[0]->entity());
    const int hitsBefore = Plays(kHit);
    Seconds(1);
    EXPECT_EQ(Plays(kHit), hitsBefore);
    EXPECT_FLOAT_EQ(Fighter(s.boys[1]).health, 100);
}

TEST_F(footballTest, PendingReboundsStrikeTheAimOfTheirLanding) {
    auto s = Squad();
    Wake(s.boys);
    Seconds(1.6);
    s.ball->GetAttack(1, nullptr);  // at football1
    Seconds(0.2);
    world.Destroy(&s.boys[0]->entity());
    Frames(1);
    // Both rebounds share one aim and read it on landing. This hit, 0.2 s after the first, turns
    // it to football2 before either lands, so football3 is never touched.
    s.ball->GetAttack(1, nullptr);  // at football2, which the first rebound hits too
    Seconds(1);
    EXPECT_LE(Fighter(s.boys[1]).health, 0);
    EXPECT_FLOAT_EQ(Fighter(s.boys[2]).health, 100);
}

}  // namespace
