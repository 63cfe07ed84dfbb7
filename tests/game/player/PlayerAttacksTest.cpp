// Attack orders, the shared combo counter, hits and the area hit.

#include "tests/game/player/PlayerWorld.h"

namespace playertest {
namespace {

// Plays attacks on a ready player by holding keys over fixed steps, or by calling the attack
// methods directly when only the hit matters. The key-driven tests read the animation state to see
// which clip was chosen; the direct ones compare fighters' health. One counter links the steps of
// a chain: it moves on when a clip ends and falls back to 1 once its window has passed, so the
// time between presses decides what comes next.
class PlayerAttacks : public PlayerWorld {
protected:
    /// Holds `key` until an attack state starts, then releases it and
    /// returns that state ("" if none started within `maxSteps`).
    std::string Press(eng::Key key, Player& p, int maxSteps = 10) {
        Hold(key);
        std::string started;
        // Stops at the first step with an attack running, so the state read below is the clip that
        // this press started.
        for (int i = 0; i < maxSteps && !p.IsAttack; ++i) FixedSteps(1);
        if (p.IsAttack) started = State(p);
        // Released even when nothing started, so the key cannot leak into the next press.
        Hold(key, false);
        return started;
    }
    /// Lets the running attack clip play out (it ends with AttackOver).
    void Finish(Player& p) {
        // The cap of 120 frames, about 2 s, keeps an attack that never ends from hanging the test.
        for (int i = 0; i < 120 && p.IsAttack; ++i) Frames(1);
    }
};

TEST_F(PlayerAttacks, JWinsOverKAndStartsTheChainAtOne) {
    Player* p = ReadyPlayer();
    Hold(eng::Key::J);
    Hold(eng::Key::K);
    FixedSteps(1);
    EXPECT_TRUE(p->IsAttack);
    EXPECT_TRUE(p->attackoder);
    EXPECT_EQ(State(*p), "马步冲拳1");
    EXPECT_EQ(p->Direction, eng::Vec3(0, 0, 0));
}

TEST_F(PlayerAttacks, HeldJPlaysTheChainThenWaitsForTheCounterToReset) {
    Player* p = ReadyPlayer();
    Hold(eng::Key::J);
    std::vector<std::string> seen;
    for (int i = 0; i < 180; ++i) {  // 3 s
        Frames(1);
        std::string s = State(*p);
        // A clip spans many frames, so a state is noted only when it differs from the last one
        // noted. Frames outside an attack are left out.
        if (p->IsAttack && (seen.empty() || seen.back() != s)) seen.push_back(s);
    }
    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ(seen[0], "马步冲拳1");
    EXPECT_EQ(seen[1], "马步冲拳2");
    EXPECT_EQ(seen[2], "马步冲拳3");
    EXPECT_EQ(seen[3], "马步冲拳1");  // no clip 4: nothing until the window ran out
}

TEST_F(PlayerAttacks, JJKSharesTheCounterAcrossFamilies) {
    Player* p = ReadyPlayer();
    EXPECT_EQ(Press(eng::Key::J, *p), "马步冲拳1");
    Finish(*p);
    EXPECT_EQ(Press(eng::Key::J, *p), "马步冲拳2");
    Finish(*p);
    // Two J clips have moved the counter to 3, and K takes that step from its own family instead
    // of starting at 1.
    EXPECT_EQ(Press(eng::Key::K, *p), "马步重拳3");
}

TEST_F(PlayerAttacks, RunningJLungesThenTheChainGoesOn) {
    Player* p = ReadyPlayer();
    Axes(1, 0);
    Hold(eng::Key::LeftShift);
    // The player must already be running when J goes down, or the standing clip would be chosen.
    FixedSteps(3);
    ASSERT_TRUE(p->IsRun);
    Hold(eng::Key::J);
    FixedSteps(1);
    EXPECT_EQ(State(*p), "冲刺轻拳1");
    EXPECT_FALSE(p->IsRun);
    Finish(*p);
    FixedSteps(1);
    // J has been held all along. The lunge counted as step 1, so the next clip is step 2 of the
    // standing chain.
    EXPECT_EQ(State(*p), "马步冲拳2");
}

TEST_F(PlayerAttacks, RunningKAndLPlayTheirDashAttacks) {
    for (auto [key, state] : {std::pair{eng::Key::K, "冲刺重拳1"}, std::pair{eng::Key::L, "冲刺铁拳1"}}) {
        // Lets go of the keys from the previous pass; otherwise K would still be held when L is
        // tried.
        Release();
        Player* p = ReadyPlayer();
        Axes(1, 0);
        Hold(eng::Key::LeftShift);
        FixedSteps(3);
        Hold(key);
        FixedSteps(1);
        EXPECT_EQ(State(*p), state);
        world->Destroy(&p->entity());
        // Empties the registry's list so the second pass does not start with entries from the
        // first, then a frame lets the destruction take effect.
        dc->allEnemy.clear();
        Frames(1);
    }
}

TEST_F(PlayerAttacks, CarryingThrowsWithJOrKAndIgnoresL) {
    Player* p = ReadyPlayer();
    MakePickup("crate", {1, -10, 0}, true);
    Frames(1);
    p->Holdup();
    // Called by hand in place of the pick-up clip, so the crate is in the player's hands without
    // waiting for an animation.
    p->HoldupOver();
    ASSERT_NE(p->holdentity.Get(), nullptr);
    Hold(eng::Key::L);
    FixedSteps(2);
    EXPECT_FALSE(p->IsAttack);
    Release();
    Hold(eng::Key::K);
    FixedSteps(1);
    EXPECT_EQ(State(*p), "throw");
}

TEST_F(PlayerAttacks, AttackScalesByStoredPowerAndSkipsThePlayer) {
    world->Settings().SetFloat("PlayerPower", 2.5f);
    Player* p = ReadyPlayer();
    Base* a = MakeFighter("A", {2, -10, 0});
    Base* b = MakeFighter("B", {-4.5f, -9.0f, 0});   // at the edge of reach and of the depth band
    Base* out = MakeFighter("C", {5, -10, 0});       // beyond 4.5
    Base* deep = MakeFighter("D", {1, -11.5f, 0});  // out of the depth band
    Frames(1);
    const float before = p->health;
    // The stored power scales the blow: 4 * 2.5 = 10, which takes a fighter from 50 to 40. The
    // player stands within his own reach, so his health is compared too.
    p->Attack(4);
    EXPECT_FLOAT_EQ(a->health, 40);
    EXPECT_FLOAT_EQ(b->health, 40);
    EXPECT_FLOAT_EQ(out->health, 50);
    EXPECT_FLOAT_EQ(deep->health, 50);
    EXPECT_FLOAT_EQ(p->health, before);
}

TEST_F(PlayerAttacks, AoeHitsForTenWithinFourWhateverThePower) {
    world->Settings().SetFloat("PlayerPower", 3);
    Player* p = ReadyPlayer();
    const eng::Vec3 at = p->transform().Position();
    Base* a = MakeFighter("A", at + eng::Vec3{3, 0, 0});
    // The offset gives sqrt(2.4² + 3.2²) = 4, exactly on the radius, so the edge counts as a hit
    // and depth is part of the distance.
    Base* b = MakeFighter("B", at + eng::Vec3{0, 2.4f, 3.2f});  // 4 away in 3D
    Base* c = MakeFighter("C", at + eng::Vec3{4.1f, 0, 0});
    const float before = p->health;
    // Damage stays at 10 with a power of 3; scaled, it would be 30 and leave the fighters at 20.
    p->AoeAttack();
    EXPECT_FLOAT_EQ(a->health, 40);
    EXPECT_FLOAT_EQ(b->health, 40);
    EXPECT_FLOAT_EQ(c->health, 50);
    EXPECT_FLOAT_EQ(p->health, before);
}

TEST_F(PlayerAttacks, InvulnerableVictimGetsOneHitEffectJustInFront) {
    Player* p = ReadyPlayer();
    Base* god = MakeFighter("God", {1, -10, 3});
    god->God = true;
    p->Attack(4);
    eng::Entity* mark = world->Find("attackfx4");
    ASSERT_NE(mark, nullptr);
    // The mark sits a hair below the victim's z of 3, which puts it in front of the body instead
    // of level with it.
    EXPECT_FLOAT_EQ(mark->transform().Position().z, 3 - 0.0001f);
    Seconds(1.1f);
    EXPECT_EQ(world->Find("attackfx4"), nullptr);
}

TEST_F(PlayerAttacks, AttackOverAdvancesTheCounterAndFreesThePlayer) {
    Player* p = ReadyPlayer();
    Hold(eng::Key::J);
    FixedSteps(1);
    // Without this, the held key would start the next clip as soon as the first one ends, and the
    // idle state below would not be seen.
    Release();
    ASSERT_EQ(p->ContinuityAttack(), 1);
    Finish(*p);
    EXPECT_EQ(p->ContinuityAttack(), 2);
    EXPECT_EQ(State(*p), "idle");
    Seconds(1);  // the window closes after 50 ticks
    EXPECT_EQ(p->ContinuityAttack(), 1);
}

TEST_F(PlayerAttacks, DustAndSoundsGoThroughTheRegistryAndSoundPlayer) {
    Player* p = ReadyPlayer();
    const int before = Plays("19_sound_Ground4.wav");
    p->PlaySound("19_sound_Ground4.wav");
    p->SpawnAttackFx();
    // Both calls above have run by now, so a rise of exactly one also shows that the dust does not
    // play this sound itself.
    EXPECT_EQ(Plays("19_sound_Ground4.wav"), before + 1);
    eng::Entity* dust = world->Find("拳头烟雾");
    ASSERT_NE(dust, nullptr);
    const eng::Vec3 d = dust->transform().Position() - p->transform().Position();
    EXPECT_NEAR(d.y, -1.69f, 1e-4f);
    // The offset is positive here, unlike the hit effect's, so the dust is drawn just behind the
    // player.
    EXPECT_NEAR(d.z, 0.0001f, 1e-5f);
}

// Each step of a chain swings with its own whoosh, heard on a miss too, and
// lands with its own impact only when the blow connects.
TEST_F(PlayerAttacks, ChainStepsWhooshAlwaysAndSoundTheirOwnImpactOnlyWhenTheyLand) {
    struct Step {
        const char* state;
        const char* whoosh;
        const char* impact;
    };
    const Step chain[] = {{"马步冲拳1", "挥拳1", "轻击1"}, {"马步冲拳2", "挥拳2", "轻击2"}, {"马步冲拳3", "出拳风声", "重拳"}};
    Player* p = ReadyPlayer();
    // The miss comes first because the fighter made in the second pass stays in reach afterwards.
    for (bool target : {false, true}) {
        SCOPED_TRACE(target ? "on a fighter in reach" : "on thin air");
        // Health of 500, ten times the usual 50, lets the fighter outlast the chain so that all
        // three blows have someone to land on.
        Base* foe = target ? MakeFighter("Thug", {1.5f, -10, -5}, 500) : nullptr;
        Seconds(1);  // the chain's window runs out: it starts again at 1
        for (const Step& s : chain) {
            // Plays keeps a running total, so counts are taken before the press and each step is
            // judged by its own increase.
            const int whooshes = Plays(s.whoosh), impacts = Plays(s.impact);
            ASSERT_EQ(Press(eng::Key::J, *p), s.state);
            Finish(*p);
            EXPECT_EQ(Plays(s.whoosh), whooshes + 1) << s.state;
            EXPECT_EQ(Plays(s.impact), impacts + (target ? 1 : 0)) << s.state;
        }
        if (foe) {
            // Only that damage was done matters here; the amounts are checked in the tests above.
            EXPECT_LT(foe->health, 500);
        }
    }
}

}  // namespace
}  // namespace playertest
