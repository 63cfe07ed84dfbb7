// The boss is never left unable to act: under a long seeded barrage of hits
// (light, heavy, in the air, several in one frame), seals and a player that
// jumps about the arena, a living, unsealed boss is free to pick a tactic
// again within 3 s of the later of its last hit and the end of the tactic it
// was running; and no tactic runs on for longer than the longest chain.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Random.h"
#include "tests/game/enemies/BossWorld.h"

namespace {

constexpr double kFreeAgainWithin = 3;   // seconds
constexpr double kLongestTactic = 6.2;   // the chain approach, uppercut, ultimate: 5.9 s

class BossSoundnessTest : public test::BossWorld, public ::testing::WithParamInterface<uint64_t> {
protected:
    BossSoundnessTest() : BossWorld(GetParam()) {}
};

TEST_P(BossSoundnessTest, RandomBarrageNeverLeavesTheBossUnableToAct) {
    BuildArena();
    world.Settings().SetInt("MaxHealth", 10000000);  // the real player, kept alive
    Player* player = SpawnPlayer({515, -11.5f, -5.75f});
    Boss* boss = SpawnBoss({535, -11.5f, -5.75f}, 1e6f);  // small enough that every hit shows
    eng::Entity* thug = MakeAttacker("Thug", {520, -11.5f, -5.75f}, 1);
    eng::Entity* thug2 = MakeAttacker("Thug2", {540, -11.5f, -5.75f}, -1);
    Seconds(3.5);  // the player's intro
    const std::vector<eng::Entity*> attackers = {&player->entity(), thug, thug2, nullptr};

    eng::Random rng(GetParam() * 104729 + 11);
    int hits = 0, heavy = 0, airborne = 0, seals = 0, landed = 0, tactics = 0;
    double lastHit = Now(), lastEnd = Now(), busySince = -1;
    bool wasBusy = false;
    int odds = 6;  // one frame in `odds` brings hits; 0 is a lull
    int stretch = 0;
    for (int frame = 0; frame < 12000; ++frame) {
        // Stretches of heavy pressure, light pressure and lulls, so that some
        // tactics run to their end and some are broken into.
        if (--stretch <= 0) {
            constexpr int kOdds[] = {0, 0, 2, 6, 20};
            odds = kOdds[rng.Range(0, 5)];
            stretch = rng.Range(20, odds == 0 ? 480 : 300);  // lulls long enough to show a stuck boss
        }
        // Now and then two or three hits in one frame. Attacks reach an
        // airborne boss only up to their range above its ground line (the
        // player's reach is 4.5).
        if (odds > 0 && rng.Range(0, odds) == 0 && Pos(boss).y - boss->Ground_y <= 4.5f) {
            const int n = rng.Range(0, 10) == 0 ? rng.Range(2, 4) : 1;
            for (int i = 0; i < n; ++i) {
                const int roll = rng.Range(0, 10);
                const float damage = roll < 6 ? rng.Range(0.5f, 8.9f) : roll < 9 ? 9.0f : rng.Range(9.0f, 14.0f);
                if (damage >= Boss::kHeavyHit) ++heavy;
                if (boss->Sky()) ++airborne;
                const float before = boss->health;
                boss->GetAttack(damage, attackers[static_cast<size_t>(rng.Range(0, 4))]);
                ++hits;
                if (boss->health < before) {
                    ++landed;
                    lastHit = Now();
                }
            }
        }
        if (rng.Range(0, 400) == 0) {
            boss->Seal(true);
            ++seals;
        }
        // The player now and then stands elsewhere: either side of the split
        // line, in line for the tornado or off it.
        if (rng.Range(0, 240) == 0 && !player->Sky()) {
            const float y = -11.5f + rng.Range(-1.5f, 1.5f);
            player->transform().SetPosition({rng.Range(505.0f, 545.0f), y, y * 0.5f});
        }
        Frames(1);

        const BossBrain& brain = Brain(boss);
        const bool busy = brain.Ability();
        if (busy && !wasBusy) {
            busySince = Now();
            ++tactics;
        }
        if (!busy && wasBusy) lastEnd = Now();
        wasBusy = busy;

        SCOPED_TRACE(testing::Message() << "frame " << frame << " state " << State(boss) << " isstop " << boss->isstop
                                        << " IsAttack " << boss->IsAttack << " ability " << busy << " sky "
                                        << boss->Sky() << " counter " << boss->Continuitygetattack());
        if (busy) {
            ASSERT_LE(Now() - busySince, kLongestTactic);
        } else if (!Free(boss) && !boss->Seal()) {
            ASSERT_LE(Now() - std::max(lastHit, lastEnd), kFreeAgainWithin);
        }
        ASSERT_GT(boss->health, 0);
    }
    // The barrage really did all of it.
    EXPECT_GT(hits, 500);
    EXPECT_GT(landed, 150);
    EXPECT_GT(heavy, 150);
    EXPECT_GT(airborne, 100);
    EXPECT_GT(seals, 5);
    EXPECT_GT(tactics, 20);
}

INSTANTIATE_TEST_SUITE_P(Seeds, BossSoundnessTest, ::testing::Values(1, 2, 3, 4));

}  // namespace
