// No minor enemy is ever left stopped: after a long random barrage of hits
// (light, heavy, juggles in the air, killing hits, seals, sculptures
// smashed mid-fight) every one still alive is back at its work, and every
// dead one is gone.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/scene/Entity.h"
#include "game/enemies/BeachManBrain.h"
#include "game/enemies/爆炸物件.h"
#include "tests/game/enemies/HazardWorld.h"

namespace {

enum class Kind { Moss, Stomper, Beach, Spinner, Barrel };

// One fighter under test. The Ref reads null once its entity is destroyed, so a subject can
// outlive its fighter and the checks can tell "gone" from "still about". A tough one must survive
// the whole barrage.
struct Subject {
    Kind kind;
    eng::Ref<Base> fighter;
    bool tough;
};

// Names for failure messages, not template names: Beach prints "BeachMan" though it is spawned
// from "BeachSpot".
const char* Label(Kind k) {
    switch (k) {
        case Kind::Moss: return "MiniMoss";
        case Kind::Stomper: return "Stomper";
        case Kind::Beach: return "BeachMan";
        case Kind::Spinner: return "Spinner";
        case Kind::Barrel: return "Barrel";
    }
    return "?";
}

class MinorEnemySoundnessTest : public test::HazardWorld, public ::testing::WithParamInterface<uint64_t> {
protected:
    MinorEnemySoundnessTest() : HazardWorld(GetParam()) {}

    // Spawns one fighter and records it. The beach man and the spinner sit on the first child of
    // their template's root, so it is the child that is recorded; the spinner's parent is the axle
    // whose angle is compared later. Depth is half of y, as for other fighters: y -7 gives z -3.5.
    void Add(Kind kind, eng::Vec3 pos, bool tough) {
        const float depth = pos.y * 0.5f;
        Base* f = nullptr;
        switch (kind) {
            case Kind::Moss: f = Spawn("MiniMoss", {pos.x, pos.y, depth})->Get<Base>(); break;
            case Kind::Stomper: f = Spawn("Stomper", {pos.x, pos.y, depth})->Get<Base>(); break;
            case Kind::Beach:
                f = Spawn("BeachSpot", {pos.x, pos.y, depth})->transform().Child(0)->Get<Base>();
                break;
            case Kind::Spinner:
                f = Spawn("RotateMan", {pos.x, pos.y, depth})->transform().Child(0)->Get<Base>();
                break;
            case Kind::Barrel: f = Spawn("ExplosiveBarrel", {pos.x, pos.y, depth})->Get<Base>(); break;
        }
        // Out of reach of the barrage: 4000 frames with at most one hit of 14 take 56,000 of the
        // 1,000,000.
        if (tough) f->health = 1e6f;
        subjects.push_back({kind, f, tough});
    }

    // Covers both ways of being gone: a destroyed fighter (null) and one switched off, itself or
    // through a parent.
    static bool Hittable(const Base* f) { return f && f->entity().ActiveInHierarchy(); }

    std::vector<Subject> subjects;
};

TEST_P(MinorEnemySoundnessTest, RandomBarrageNeverSoftLocks) {
    BuildStreet();
    // A shielded player: it wakes everything near and takes no harm itself.
    Player* player = ReadyPlayer({0, -8, 0}, {1});
    player->God = true;
    // The barrage draws from its own generator, seeded from the test parameter (1 gives 104740),
    // so a failing seed can be run again with the same rolls.
    eng::Random rng(GetParam() * 104729 + 11);

    // Tough ones take indices 0 to 4 in the upper row, ordinary ones 5 to 9 in the lower. The
    // index in a failure message tells which is which.
    for (bool tough : {true, false}) {
        const float y = tough ? -7.0f : -10.0f;
        Add(Kind::Moss, {rng.Range(-8.0f, 8.0f), y, 0}, tough);
        Add(Kind::Stomper, {rng.Range(-8.0f, 8.0f), y, 0}, tough);
        Add(Kind::Beach, {rng.Range(-8.0f, 8.0f), y + 0.5f, 0}, tough);
        // Spinners can be hurt because the player was given skill 1 above; without it they stay
        // invulnerable and the hits on them would test nothing.
        Add(Kind::Spinner, {rng.Range(-8.0f, 8.0f), y - 0.5f, 0}, tough);
        // Barrels stay ordinary in both rounds, since blowing up is a proper end for them.
        Add(Kind::Barrel, {rng.Range(-8.0f, 8.0f), y, 0}, false);
    }
    // Instances start on the frame after they are spawned, so the barrage must not begin before
    // this.
    Frames(2);

    int hits = 0, heavy = 0, airborne = 0, seals = 0, smashed = 0;
    for (int frame = 0; frame < 4000; ++frame) {
        // Topped up before the frame's attacks, so that stray damage can't add up over the run and
        // take the player out.
        if (player->health < player->MaxHealth) player->health = player->MaxHealth;
        // Now and then a sculpture is smashed, mid-fight or mid-rebuild.
        if (rng.Range(0, 300) == 0) {
            for (Subject& s : subjects) {
                Base* f = s.fighter.Get();
                if (s.kind != Kind::Beach || !Hittable(f)) continue;
                // Null while no sculpture stands, in which case there is nothing to smash.
                if (eng::Entity* sand = f->entity().Get<BeachManBrain>()->SandBiuld.Get()) {
                    world.Destroy(sand);
                    ++smashed;
                }
            }
        }
        // The upper bound is exclusive, so this passes on about one frame in four, some 1000
        // attacks. The 600 hits asked for below leave room for seals, dropped barrels and frames
        // with nobody in reach.
        if (rng.Range(0, 4) == 0) {
            // Attacks reach an airborne fighter only up to the player's reach above
            // its ground line, and the player walks after those it knocks away:
            // one flung beyond 12 units is left to come back.
            std::vector<Subject*> inReach;
            for (Subject& s : subjects) {
                Base* f = s.fighter.Get();
                if (Hittable(f) && Pos(f).y - f->Ground_y <= 4.5f && std::abs(Pos(f).x - Pos(player).x) <= 12)
                    inReach.push_back(&s);
            }
            if (!inReach.empty()) {
                Subject& s = *inReach[static_cast<size_t>(rng.Range(0, static_cast<int>(inReach.size())))];
                Base* f = s.fighter.Get();
                const int roll = rng.Range(0, 20);
                if (roll == 0) {
                    f->Seal(true);
                    ++seals;
                } else if (roll == 2 && s.kind == Kind::Barrel && !f->Sky()) {
                    f->Sky(true);  // dropped, as if thrown
                } else {
                    // Rolls below 12 do 1 to 8, rolls 12 to 17 do 9, and 18 and 19 do 14. Heavy is
                    // counted from 9, which a light roll can't reach.
                    const float damage = roll < 12 ? static_cast<float>(rng.Range(1, 9)) : roll < 18 ? 9.0f : 14.0f;
                    if (damage >= 9) ++heavy;
                    // Read before the hit lands, because the hit itself may throw the fighter up.
                    if (f->Sky()) ++airborne;
                    // Half the hits come without an attacker, so handling of a null one is
                    // exercised too.
                    f->GetAttack(damage, rng.Range(0, 2) == 0 ? &player->entity() : nullptr);
                    ++hits;
                }
            }
        }
        Frames(1);
    }
    // These guard the test itself: a seed whose barrage hardly touched anyone would otherwise pass
    // while proving nothing.
    ASSERT_GT(hits, 600);
    ASSERT_GT(heavy, 150);
    ASSERT_GT(airborne, 20);
    ASSERT_GT(seals, 10);
    ASSERT_GT(smashed, 3);

    // Left alone, every one settles within a few seconds. The player walks
    // off, out of waking range: a thrower's fists reach its neighbours too.
    player->transform().SetPosition(Pos(player) + eng::Vec3{40, 0, 0});
    Seconds(8);
    int alive = 0;
    for (size_t i = 0; i < subjects.size(); ++i) {
        const Subject& s = subjects[i];
        Base* f = s.fighter.Get();
        const std::string who = std::string(Label(s.kind)) + " " + std::to_string(i);
        // Being gone is right just for ordinary fighters, and one switched off but not yet
        // destroyed must have run out of health.
        if (!f || !f->entity().ActiveSelf()) {
            if (f) {
                EXPECT_LE(f->health, 0) << who << " vanished alive";
            }
            EXPECT_FALSE(s.tough) << who << " died tough";
            continue;
        }
        if (s.kind == Kind::Barrel) {
            EXPECT_FALSE(f->Sky()) << who;
            // A barrel still about must be listed as an enemy exactly while it has health. Barrels
            // don't count towards the living.
            EXPECT_EQ(InAllEnemy(&f->entity()), f->health > 0) << who;
            continue;
        }
        ++alive;
        EXPECT_GT(f->health, 0) << who << " is dead but still about";
        EXPECT_FALSE(f->isstop) << who << " state " << State(f) << " player " << Pos(player).x << "," << Pos(player).y;
        EXPECT_FALSE(f->GetHurt) << who << " state " << State(f) << " player " << Pos(player).x << "," << Pos(player).y;
        EXPECT_TRUE(InAllEnemy(&f->entity())) << who;
        const std::string state = State(f);
        switch (s.kind) {
            case Kind::Moss:
                EXPECT_TRUE(state == "idle" || state == "Attack1" || state == "recover") << who << " " << state;
                EXPECT_FALSE(f->Sky()) << who;
                break;
            case Kind::Beach:
                EXPECT_TRUE(state == "sit" || state == "idle") << who << " " << state;
                // Normal clip speed, no immunity and a standing sculpture together show that no
                // interrupted step left its mark on the beach man.
                EXPECT_EQ(Anim(f).Speed(), 1) << who;
                EXPECT_FALSE(f->ImmuneGetattack) << who;
                EXPECT_NE(f->entity().Get<BeachManBrain>()->SandBiuld, nullptr) << who;
                break;
            case Kind::Spinner:
                EXPECT_TRUE(state == "sit" || state == "idle") << who << " " << state;
                break;
            default:
                break;
        }
    }
    // The four tough fighters other than the barrel must all be here; ordinary survivors come on
    // top.
    EXPECT_GE(alive, 4);

    // Still at work once the player is back: the small boss-like enemies
    // attack or move, the stompers hop, the spinners turn.
    player->transform().SetPosition(Pos(player) - eng::Vec3{40, 0, 0});
    std::vector<eng::Vec3> before;
    std::vector<float> angles;
    // Gone fighters get a placeholder, which keeps both lists in step with the subjects' indices.
    for (const Subject& s : subjects) {
        Base* f = s.fighter.Get();
        before.push_back(f ? Pos(f) : eng::Vec3{});
        angles.push_back(f && s.kind == Kind::Spinner ? f->transform().Parent()->transform().EulerAngles().z : 0);
    }
    std::vector<bool> acted(subjects.size(), false);
    // One sign of activity in any frame is enough and is kept, since a hop may be over again by
    // the last frame.
    for (int frame = 0; frame < 180; ++frame) {
        Frames(1);
        for (size_t i = 0; i < subjects.size(); ++i) {
            Base* f = subjects[i].fighter.Get();
            if (!f || !f->entity().ActiveSelf()) continue;
            switch (subjects[i].kind) {
                case Kind::Moss: acted[i] = acted[i] || f->IsAttack || Pos(f) != before[i]; break;
                case Kind::Stomper: acted[i] = acted[i] || f->Sky(); break;
                case Kind::Spinner:
                    acted[i] = acted[i] || f->transform().Parent()->transform().EulerAngles().z != angles[i];
                    break;
                // Beach men and barrels pass just by being present; their state was checked above.
                default: acted[i] = true; break;
            }
        }
    }
    for (size_t i = 0; i < subjects.size(); ++i) {
        Base* f = subjects[i].fighter.Get();
        if (!f || !f->entity().ActiveSelf()) continue;
        EXPECT_TRUE(acted[i]) << Label(subjects[i].kind) << " " << i << " idles"  << " at x " << Pos(f).x << ", state " << State(f);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, MinorEnemySoundnessTest, ::testing::Values(1u, 2u, 3u, 4u));

}  // namespace
