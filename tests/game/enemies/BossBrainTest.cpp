// The boss's tactics: facing, the screen side, the draw and when it runs,
// and each tactic's moves, timing, flags and effects. Most cases hold the
// per-step draw and call a tactic by name, so the seeded draw cannot start
// another one under the test.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/render/Sprite.h"
#include "engine/tween/Tweens.h"
#include "game/enemies/Sword.h"
#include "game/enemies/持续伤害.h"
#include "game/world/MyTools.h"
#include "tests/game/enemies/BossWorld.h"

namespace {

class BossBrainTest : public test::BossWorld {
protected:
    void SetUp() override { BuildArena(); }

    /// The stand-in player and a started boss. `before` runs before the
    /// boss's first step (the draw may start something in it); by default
    /// it holds the draw for good.
    Boss* Arena(eng::Vec3 playerAt, eng::Vec3 bossAt, const std::function<void(Boss*)>& before = HoldDraw) {
        player = MakeStandIn(playerAt);
        Boss* b = SpawnBoss(bossAt);
        // Passing nullptr leaves the draw free, which is how a test gets a boss that picks for
        // itself.
        if (before) before(b);
        Frames(1);
        return b;
    }
    /// Held as the camera's reveal holds it: stopped, in "fly".
    static void HoldAsRevealed(Boss* b) {
        // Being stopped keeps the draw from starting a tactic but leaves the facing running, so
        // this can stand in for HoldDraw.
        b->isstop = true;
        Anim(b).Play("fly");
    }

    test::StandInPlayer* player = nullptr;
};

TEST_F(BossBrainTest, SideIsRightOfTheSplitLineOnlyStrictly) {
    Boss* b = Arena({510, -11, -5.5f}, {523, -11, -5.5f});
    struct Case {
        float x;
        int side;
    };
    // The split line is x 523. Standing exactly on it gives -1, the left side, while 523.01
    // already gives 1.
    for (const Case& c : {Case{523, -1}, Case{523.01f, 1}, Case{400, -1}, Case{600, 1}}) {
        SCOPED_TRACE(c.x);
        b->transform().SetPosition({c.x, -11, -5.5f});
        EXPECT_EQ(Brain(b).选择屏幕部分(), c.side);
    }
}

TEST_F(BossBrainTest, FacesThePlayerEveryStepEvenWhileHeld) {
    Boss* b = Arena({510, -11, -5.5f}, {530, -11, -5.5f}, HoldAsRevealed);  // facing still runs
    FixedSteps(1);
    // The player at 510 is left of the boss at 530, hence -1; moved to 540 it is on the right, and
    // one fixed step is enough to turn the boss.
    EXPECT_EQ(b->Direction, (eng::Vec3{-1, 0, 0}));
    player->transform().SetPosition({540, -11, -5.5f});
    FixedSteps(1);
    EXPECT_EQ(b->Direction, (eng::Vec3{1, 0, 0}));
    player->transform().SetPosition({530, -11, -5.5f});  // level with it counts as right
    FixedSteps(1);
    EXPECT_EQ(b->Direction, (eng::Vec3{1, 0, 0}));
}

TEST_F(BossBrainTest, DrawsNothingWhileStoppedAttackingOrBusy) {
    struct Case {
        const char* name;
        bool isstop, isAttack;
    };
    for (const Case& c : {Case{"stopped", true, false}, Case{"attacking", false, true}}) {
        SCOPED_TRACE(c.name);
        // This callback replaces the default HoldDraw, so the draw stays live and only the flag
        // under test keeps the boss idle. With the draw held, the test would pass whatever the
        // flags did.
        Boss* b = Arena({510, -11, -5.5f}, {530, -11, -5.5f}, [&](Boss* boss) {
            if (c.isstop) HoldAsRevealed(boss);
            boss->IsAttack = c.isAttack;
        });
        const eng::Vec3 at = Pos(b);
        Seconds(3);
        EXPECT_EQ(Pos(b), at);
        EXPECT_FALSE(Brain(b).Ability());
        EXPECT_FALSE(b->God);
        EXPECT_EQ(CountNamed("BossSword"), 0);
        EXPECT_EQ(CountNamed("冲刺"), 0);
        Clear(b);
    }
}

TEST_F(BossBrainTest, FreeBossPicksATacticWithinAFewSteps) {
    Boss* b = Arena({510, -11, -5.5f}, {530, -11, -5.5f}, nullptr);
    const eng::Vec3 at = Pos(b);
    int steps = 0;
    // Position is watched as well as Ability, because wandering moves the boss without raising any
    // flag. The bound of 50 steps keeps a boss that never acts from looping for ever.
    while (steps < 50 && !Brain(b).Ability() && Pos(b) == at) {
        FixedSteps(1);
        ++steps;
    }
    EXPECT_LT(steps, 50);
}

TEST_F(BossBrainTest, TornadoNeedsTheSameLineAndAGap) {
    struct Case {
        float dy, dx;
        bool fires;
    };
    // Both limits are strict: the height difference must be under 0.3 and the horizontal gap over
    // 6, on either side. So 0.29 with 6.01 fires, while 0.3 with 10 and 0.29 with 6 do not.
    for (const Case& c : {Case{0.3f, 10, false}, Case{-0.3f, 10, false}, Case{0.29f, 6, false}, Case{0, -6, false},
                          Case{0.29f, 6.01f, true}, Case{0, -6.01f, true}}) {
        SCOPED_TRACE(testing::Message() << "dy " << c.dy << " dx " << c.dx);
        // DataBase is static and outlives a case, so it is reset before the arena is built again.
        DataBase::Reset();
        BuildArena();
        // On y 0, so the 0.3 apart is exactly 0.3 in single precision.
        Boss* b = Arena({510 + c.dx, c.dy, -5.5f}, {510, 0, -5.5f});
        b->Direction = {c.dx < 0 ? -1.0f : 1.0f, 0, 0};  // as the face adjustment leaves it
        Call(b, "发射龙卷");
        eng::Entity* tornado = FindNamed("龙卷风");
        ASSERT_EQ(tornado != nullptr, c.fires);
        EXPECT_EQ(Brain(b).Ability(), c.fires);
        EXPECT_EQ(b->IsAttack, c.fires);
        if (!c.fires) continue;
        // The tornado starts 2 below the boss, at y -2 for a boss on y 0, with the same x and
        // depth.
        EXPECT_EQ(tornado->transform().Position(), (eng::Vec3{510, -2, -5.5f}));
        const auto* zone = tornado->Get<持续伤害>();
        ASSERT_NE(zone, nullptr);
        EXPECT_EQ(zone->Damage, 3);
        EXPECT_EQ(zone->AttackTimes, 1);
        EXPECT_EQ(zone->AttackPriod, kDt);
        EXPECT_EQ(zone->range, 2);
        EXPECT_EQ(zone->AttackTag, "Player");
        EXPECT_EQ(zone->Direction, (eng::Vec2{b->Direction.x, 0}));
        EXPECT_EQ(zone->Speed, 40);
        // The tactic keeps the boss busy for about 1 s: still set at 0.95 s, cleared by 1.05 s.
        Seconds(0.95);
        EXPECT_TRUE(Brain(b).Ability());
        Seconds(0.1);
        EXPECT_FALSE(Brain(b).Ability());
        EXPECT_FALSE(b->IsAttack);
    }
}

TEST_F(BossBrainTest, QuickApproachOpensOnlyInItsWindowThenChainsUppercutAndUltimate) {
    // Right of the split line: it ends 2 left of the player.
    Boss* b = Arena({510, -11, -5.5f}, {530, -10.5f, -5.25f});
    Call(b, "快速近身");
    EXPECT_TRUE(Brain(b).Ability());
    EXPECT_TRUE(b->God);
    EXPECT_TRUE(b->IsAttack);
    EXPECT_EQ(State(b), "forward");
    eng::Entity* flash = FindNamed("冲刺");
    ASSERT_NE(flash, nullptr);
    // The flash is measured toward 512, 2 to the right of the player, although the boss itself
    // ends on the other side at 508.
    const eng::Vec3 flashAt =
        MyTools::GetBetweenPointDistance({530, -10.5f, -5.25f}, {512, -11, -5.5f}, 0.5f);
    EXPECT_NEAR(eng::Vec3::Distance(flash->transform().Position(), flashAt), 0, 1e-4);

    const double t0 = Now();
    // A value of -1 means not seen yet, so each moment is recorded once, at its first frame. The
    // shield is up from the start, so `closed` only counts after `opened`.
    double opened = -1, closed = -1, uppercut = -1;
    while (Now() - t0 < 1.0) {
        Frames(1);
        if (!b->God && opened < 0) opened = Now() - t0;
        if (b->God && opened >= 0 && closed < 0) closed = Now() - t0;
        if (State(b) == "upattack" && uppercut < 0) uppercut = Now() - t0;
    }
    // The boss can be hurt from about 0.165 s to 0.9 s, and the uppercut begins as the shield
    // returns. The 0.02 tolerance is a little more than one frame at 60 a second.
    EXPECT_NEAR(opened, 0.165, 0.02);
    EXPECT_NEAR(closed, 0.9, 0.02);
    EXPECT_NEAR(uppercut, 0.9, 0.02);
    EXPECT_EQ(Plays("瞬间移动"), 1);
    EXPECT_NEAR(Pos(b).x, 508, 1e-3);
    EXPECT_NEAR(Pos(b).y, -11, 1e-3);

    // The uppercut lands 0.3 s in, then throws the boss 10 up.
    Seconds(0.35);
    ASSERT_EQ(player->hits.size(), 1u);
    EXPECT_EQ(player->hits[0].first, 10);
    EXPECT_EQ(player->hits[0].second, &b->entity());
    Seconds(1.0);
    EXPECT_NEAR(Pos(b).y, -1, 0.05);
    EXPECT_TRUE(b->God);  // shielded through the chain
    // The ultimate follows: its sword stands where child 1 is.
    EXPECT_TRUE(State(b) == "wavesword" || State(b) == "idle");
    EXPECT_EQ(CountNamed("BossSword"), 1);
    EXPECT_TRUE(Brain(b).Ability());
    // The ultimate alone is over within 3.8 s, as its own test below measures, so by now the whole
    // chain has let go of its flags.
    Seconds(3.8);
    EXPECT_FALSE(Brain(b).Ability());
    EXPECT_FALSE(b->IsAttack);
    EXPECT_FALSE(b->God);
    EXPECT_EQ(CountNamed("BossSword"), 0);
    EXPECT_NEAR(Pos(b).y, -11, 1e-3);  // back down to the player's line
    EXPECT_EQ(player->hits.size(), 1u);  // the ultimate hurts nobody itself
}

TEST_F(BossBrainTest, QuickApproachFromTheLeftEndsRightOfThePlayer) {
    // At 515 the boss is left of the split line, so it ends 2 right of the player: 530 + 2 = 532.
    Boss* b = Arena({530, -11, -5.5f}, {515, -11, -5.5f});
    Call(b, "快速近身");
    Seconds(0.5);
    EXPECT_NEAR(Pos(b).x, 532, 1e-3);
}

TEST_F(BossBrainTest, HitBeforeTheApproachEndsCancelsTheUppercutShieldUp) {
    struct Case {
        const char* name;
        bool hitInWindow;
    };
    // A hit whose reaction ended before the approach was called cancels the uppercut just as one
    // inside the window does, so both cases share their expectations.
    for (const Case& c : {Case{"hit in the window", true}, Case{"hit before it began", false}}) {
        SCOPED_TRACE(c.name);
        Boss* b = Arena({510, -11, -5.5f}, {530, -11, -5.5f});
        if (!c.hitInWindow) {
            b->GetAttack(1, nullptr);
            Seconds(1.5);  // over and back to idle
            ASSERT_FALSE(b->isstop);
        }
        Call(b, "快速近身");
        // 0.4 s falls inside the open window, so the hit can land. The 0.6 s that follow reach 1.0
        // s, past the 0.9 s at which the uppercut would have begun.
        Seconds(0.4);
        if (c.hitInWindow) {
            ASSERT_FALSE(b->God);
            b->GetAttack(2, nullptr);
        }
        Seconds(0.6);
        EXPECT_FALSE(Brain(b).Ability());
        EXPECT_FALSE(b->IsAttack);
        EXPECT_FALSE(b->abilitybreak);
        EXPECT_TRUE(b->God);  // until a later move takes the shield down
        EXPECT_NE(State(b), "upattack");
        Seconds(1.0);
        EXPECT_TRUE(player->hits.empty());
        EXPECT_EQ(CountNamed("BossSword"), 0);
        Clear(b);
    }
}

TEST_F(BossBrainTest, UppercutMissesFromAfarButTheChainGoesOn) {
    Boss* b = Arena({510, -11, -5.5f}, {530, -11, -5.5f});
    Call(b, "快速近身");
    // By 0.5 s the boss has arrived but has not begun the uppercut, so the player can step out of
    // reach. The next wait ends at 1.3 s, after the blow due at about 1.2 s.
    Seconds(0.5);
    player->transform().SetPosition({505.5f, -11, -5.5f});  // 2.5 from where the boss stopped
    Seconds(0.8);
    EXPECT_TRUE(player->hits.empty());
    Seconds(1.0);
    EXPECT_EQ(CountNamed("BossSword"), 1);
}

TEST_F(BossBrainTest, UltimateSpinsOnceFadesItsSwordAndClearsTheShield) {
    Boss* b = Arena({510, -11, -5.5f}, {530, -8, -5.5f});
    // Raised by hand so that finding it cleared at the end proves the ultimate takes the shield
    // down.
    b->God = true;
    const eng::Vec3 mark = b->transform().Child(1)->transform().Position();
    // The second round shows that the first left nothing behind that blocks or distorts another
    // ultimate.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Call(b, "大招");
        EXPECT_TRUE(Brain(b).Ability());
        EXPECT_TRUE(b->IsAttack);
        eng::Entity* sword = FindNamed("BossSword");
        ASSERT_NE(sword, nullptr);
        EXPECT_NEAR(eng::Vec3::Distance(sword->transform().Position(), mark), 0, 1e-4);
        // Without a parent the sword does not turn or sink with the boss.
        EXPECT_EQ(sword->transform().Parent(), nullptr);
        eng::Sprite* blade = sword->Get<eng::Sprite>();

        Seconds(0.7);  // 0.3 s into the turn
        // The turn runs toward negative angles, and this sample must fall partway through it.
        const float mid = b->transform().EulerAngles().z;
        EXPECT_LT(mid, -90);
        EXPECT_GT(mid, -360);
        Seconds(0.6);
        // A full turn may read as -360 or as 0; the remainder makes both pass.
        EXPECT_NEAR(std::fmod(b->transform().EulerAngles().z, 360.0f), 0, 1e-3);
        Seconds(1.0);  // the descent to the player's line and the fade are on
        EXPECT_EQ(State(b), "idle");
        EXPECT_GT(blade->GetFloat("_Fade"), 0.05f);
        Seconds(1.0);
        EXPECT_NEAR(Pos(b).y, -11, 1e-3);
        EXPECT_NEAR(blade->GetFloat("_Fade"), 0, 1e-4);
        // The sword is fully faded and the boss is down, yet the tactic stays busy a little
        // longer, clearing its flags within the next half second.
        EXPECT_TRUE(Brain(b).Ability());
        Seconds(0.5);
        EXPECT_FALSE(Brain(b).Ability());
        EXPECT_FALSE(b->IsAttack);
        EXPECT_FALSE(b->God);
        Frames(1);
        EXPECT_EQ(FindNamed("BossSword"), nullptr);
        // The descent left the boss at y -11, but `mark` was measured from y -8. Without the move
        // back, the second sword would appear 3 below it.
        b->transform().SetPosition({530, -8, -5.5f});
    }
    EXPECT_TRUE(player->hits.empty());
}

TEST_F(BossBrainTest, UltimateDoesNotStartWhileBusyOrStopped) {
    Boss* b = Arena({510, -11, -5.5f}, {530, -11, -5.5f});
    b->isstop = true;
    Call(b, "大招");
    // Lowered before IsAttack goes up, so each flag has to block the ultimate by itself.
    b->isstop = false;
    b->IsAttack = true;
    Call(b, "大招");
    EXPECT_EQ(CountNamed("BossSword"), 0);
    EXPECT_FALSE(Brain(b).Ability());
}

TEST_F(BossBrainTest, WanderStepsTowardTenRightOfThePlayer) {
    struct Case {
        const char* name;
        eng::Vec3 from;
        eng::Vec3 to;  // after one step
        bool seal, sky, stop;
    };
    // One fixed step at 7 units a second. The goal is 10 right of the player, 510 + 10 = 520, so a
    // boss at 530 moves left by this much and one at 500 moves right.
    const float step = 7 * kDt;
    for (const Case& c : {Case{"from the right", {530, -11, -5.5f}, {530 - step, -11, -5.5f}, false, false, false},
                          Case{"from the left", {500, -11, -5.5f}, {500 + step, -11, -5.5f}, false, false, false},
                          Case{"at the point", {520, -11, -5.5f}, {520, -11, -5.5f}, false, false, false},
                          Case{"sealed", {530, -11, -5.5f}, {530, -11, -5.5f}, true, false, false},
                          Case{"airborne", {530, -11, -5.5f}, {530, -11, -5.5f}, false, true, false},
                          Case{"stopped", {530, -11, -5.5f}, {530, -11, -5.5f}, false, false, true}}) {
        SCOPED_TRACE(c.name);
        Boss* b = Arena({510, -11, -5.5f}, c.from);
        if (c.seal) b->Seal(true);
        if (c.sky) b->Sky(true);
        b->isstop = c.stop;
        const eng::Vec3 from = Pos(b);
        Call(b, "四处移动");
        // An airborne boss is compared with where it stood after the flag was set, not with the
        // table's position.
        const eng::Vec3 to = c.sky ? from : c.to;
        EXPECT_NEAR(eng::Vec3::Distance(Pos(b), to), 0, 1e-4);
        EXPECT_FALSE(Brain(b).Ability());  // wander sets no flags
        Clear(b);
    }
}

TEST_F(BossBrainTest, DodgeLandsSixToFourteenAwayShieldedForASecond) {
    struct Case {
        float bossX;
        int side;
    };
    // One start on each side of the split line at 523: from 530 the boss must land right of the
    // player, from 515 left.
    for (const Case& c : {Case{530, 1}, Case{515, -1}}) {
        SCOPED_TRACE(c.bossX);
        Boss* b = Arena({510, -11, -5.5f}, {c.bossX, -10, -5});
        // Both flags are raised first to show that the dodge lifts the stop at once and has
        // cleared the break by its end.
        b->isstop = true;
        b->abilitybreak = true;
        Call(b, "闪避");
        EXPECT_TRUE(Brain(b).正在闪避);
        EXPECT_TRUE(Brain(b).Ability());
        EXPECT_TRUE(b->God);
        EXPECT_TRUE(b->IsAttack);
        EXPECT_FALSE(b->isstop);
        Seconds(0.35);  // the eased move is over by about 0.293 s
        // Multiplying by the side makes a correct landing positive, so landing on the wrong side
        // fails the lower bound of 6.
        const float gap = (Pos(b).x - 510) * static_cast<float>(c.side);
        EXPECT_GE(gap, 6 - 1e-3);
        EXPECT_LE(gap, 14 + 1e-3);
        // The distance is a whole number of units.
        EXPECT_NEAR(gap, std::round(gap), 1e-3);
        EXPECT_NEAR(Pos(b).y, -11, 1e-3);
        EXPECT_TRUE(b->God);
        Seconds(0.7);
        EXPECT_FALSE(Brain(b).正在闪避);
        EXPECT_FALSE(Brain(b).Ability());
        EXPECT_FALSE(b->God);
        EXPECT_FALSE(b->IsAttack);
        EXPECT_FALSE(b->abilitybreak);
        Clear(b);
    }
}

TEST_F(BossBrainTest, ThirdHitWhileATacticRunsLandsWithoutDodge) {
    Boss* b = Arena({520, -11, -5.5f}, {510, -11, -5.5f});
    b->Direction = {1, 0, 0};
    // The player is 10 away on the same line, so the tornado fires and keeps the boss busy for
    // about 1 s. The three hits below take nine frames, 0.15 s, and all fall within it.
    Call(b, "发射龙卷");
    ASSERT_TRUE(Brain(b).Ability());
    for (int i = 0; i < 3; ++i) {
        b->GetAttack(2, nullptr);
        Frames(3);
    }
    EXPECT_FALSE(Brain(b).正在闪避);
    // Three hits of 2 take 6 from 300, so each one landed in full.
    EXPECT_EQ(b->health, 294);
    EXPECT_EQ(CountNamed("盾"), 0);
}

TEST_F(BossBrainTest, AttackCdClearsTheAttackAfterSixTenths) {
    Boss* b = Arena({510, -11, -5.5f}, {530, -11, -5.5f});
    b->IsAttack = true;
    // Starts from a state other than idle, so that the return to idle can be seen.
    Anim(b).Play("forward");
    Call(b, "AttackCd");
    Seconds(0.55);
    EXPECT_TRUE(b->IsAttack);
    Seconds(0.1);
    EXPECT_FALSE(b->IsAttack);
    EXPECT_EQ(State(b), "idle");
}

// What the camera's reveal does with the boss, step by step, and what the
// boss does under it: held while the reveal runs, its own once let go.
TEST_F(BossBrainTest, RevealHoldsTheBossThenHandsItToItsTactics) {
    player = MakeStandIn({504.29f, -11.78f, -5.89f});
    const auto& fx = DataBase::AllFx();
    auto it = fx.find("Boss");
    ASSERT_NE(it, fx.end());
    eng::Entity* e = world.Instantiate(*it->second);
    Boss* b = e->Get<Boss>();
    ASSERT_NE(b, nullptr);
    // Set before any frame runs. Nothing holds the draw in this test, so the stop alone keeps the
    // tactics quiet during the reveal.
    b->isstop = true;
    ASSERT_TRUE(e->Get<eng::Animator>()->Play("fly"));
    e->transform().SetPosition({501.1f, 13.72f, -2.54f});
    // The flight takes 4 s, and the two waits of 2 s add up to it, so the position is checked on
    // arrival, as the glow's fade also ends.
    eng::tween::Move(*e, {541.85f, -11.63f, -5.815f}, 4);
    Seconds(2);
    eng::Entity* shown = e->transform().Child(0);
    ASSERT_NE(shown, nullptr);
    shown->SetActive(true);
    eng::Sprite* glow = shown->Get<eng::Sprite>();
    ASSERT_NE(glow, nullptr);
    glow->SetAlpha(0);
    eng::tween::Fade(*glow, 1, 2);
    Seconds(2);
    EXPECT_EQ(State(b), "fly");
    EXPECT_FALSE(Brain(b).Ability());
    EXPECT_FALSE(b->IsAttack);
    EXPECT_TRUE(b->isstop);
    EXPECT_NEAR(eng::Vec3::Distance(Pos(b), {541.85f, -11.63f, -5.815f}), 0, 1e-3);
    EXPECT_EQ(b->Direction, (eng::Vec3{-1, 0, 0}));  // already facing the player

    // Clearing the stop is all the handover needs: the boss must then act by itself within 50
    // fixed steps.
    b->isstop = false;
    const eng::Vec3 at = Pos(b);
    int steps = 0;
    while (steps < 50 && !Brain(b).Ability() && Pos(b) == at) {
        FixedSteps(1);
        ++steps;
    }
    EXPECT_LT(steps, 50);
}

}  // namespace
