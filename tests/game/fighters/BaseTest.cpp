// The fighter base: start-up, health bookkeeping, facing, landing, the
// recovery routines, the seal and death.

#include "game/fighters/Base.h"

#include <gtest/gtest.h>

#include "engine/physics/Body2D.h"
#include "engine/ui/Slider.h"
#include "game/fighters/ActiveBase.h"
#include "game/fighters/Interactive.h"
#include "game/player/Player.h"
#include "game/world/DataCenter.h"
#include "tests/game/GameFixture.h"

using eng::Entity;
using eng::Vec3;

namespace {

// A fighter that records its hooks.
class ProbeFighter : public Base {
public:
    int falls = 0;
    int fixedSteps = 0;
    // -1 cannot be a real maximum, so it shows that MyStart has not run.
    float maxHealthAtMyStart = -1;
    bool routinesRanBeforeMyStart = false;
    bool faceAtLastStep = false;
    float yAtFall = 0;

    void Falldown() override {
        ++falls;
        // Taken inside the hook, because by the end of the frame it could no longer be told
        // whether the snap to the ground came before or after the call.
        yAtFall = transform().Position().y;
    }
    void MyStart() override {
        maxHealthAtMyStart = MaxHealth;
        // Both delays start at 0.1, so values below that prove that the recovery routines have
        // already taken a step.
        routinesRanBeforeMyStart = recovergetattackcd < 0.1f && recoverContinuityAttackCd < 0.1f;
    }
    void MyFixedUpdate() override {
        ++fixedSteps;
        // Copies face as this hook sees it, which lets a test check that facing was settled
        // earlier in the same step.
        faceAtLastStep = face;
    }
    // Test access to the counters' recovery delays.
    float HitDelay() const { return recovergetattackcd; }
};

// Supplies the data centre and both health bars before any fighter exists, so that a fighter finds
// them when it starts.
struct BaseTest : test::GameFixture {
    DataCenter* dc = Make("DataCenter")->Add<DataCenter>();
    eng::Slider* playerBar = Make("HealthBar")->Add<eng::Slider>();
    eng::Slider* enemyBar = Make("NormalBar")->Add<eng::Slider>();

    ProbeFighter* Fighter(const std::string& name, float health = 50, Vec3 pos = {}) {
        auto* f = Make(name, pos)->Add<ProbeFighter>();
        // Must be set before the first frame, because start-up takes MaxHealth from it; a later
        // change would leave the maximum behind.
        f->health = health;
        // Listed by hand, which gives the death tests an entry to see removed.
        dc->allEnemy.push_back(&f->entity());
        return f;
    }
};

}  // namespace

TEST_F(BaseTest, StartsUpInOrder) {
    // A value other than 0, so that the emptying at start can be seen.
    enemyBar->SetValue(0.8f);
    ProbeFighter* f = Fighter("thug", 50);
    // Adding the component does not start it; the maximum is filled in by the first frame.
    EXPECT_EQ(f->MaxHealth, 0);
    Frames(1);
    EXPECT_EQ(f->MaxHealth, 50);
    EXPECT_EQ(f->maxHealthAtMyStart, 50);
    EXPECT_TRUE(f->routinesRanBeforeMyStart);
    EXPECT_EQ(enemyBar->Value(), 0);  // emptied whenever a fighter starts
}

TEST_F(BaseTest, HealthWritesTheBarByName) {
    struct Case {
        const char* name;
        bool playerBar;
    };
    // Player2 shows that the name need only contain Player; Boss shares the bar of ordinary
    // enemies.
    for (Case c : {Case{"thug", false}, Case{"Player", true}, Case{"Player2", true}, Case{"Boss", false}}) {
        SCOPED_TRACE(c.name);
        playerBar->SetValue(1);
        enemyBar->SetValue(1);
        ProbeFighter* f = Fighter(c.name, 50);
        Frames(1);
        // Filled again because the fighter's start has just emptied it.
        enemyBar->SetValue(1);
        f->Health(25);
        EXPECT_FLOAT_EQ(f->Health(), 25);
        // 25 of 50 fills half; the other bar must keep its 1.
        EXPECT_FLOAT_EQ((c.playerBar ? playerBar : enemyBar)->Value(), 0.5f);
        EXPECT_FLOAT_EQ((c.playerBar ? enemyBar : playerBar)->Value(), 1);
        // Switched off so that it takes no part in the next case.
        f->entity().SetActive(false);
    }
}

TEST_F(BaseTest, ZeroHealthLeavesTheListBecomesGodAndRaisesTheFlagByName) {
    struct Case {
        const char* name;
        bool bossdie, playerdie;
    };
    const Case cases[] = {{"Boss", true, false},
                          {"Player", false, true},
                          {"BossPlayer", true, false},  // both in the name: only the boss counts
                          {"thug", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The flags are static and would carry over from the case before.
        DataBase::Playerdie = DataBase::bossdie = false;
        ProbeFighter* f = Fighter(c.name, 50);
        Frames(1);
        // Still above 0, so neither the list nor the God flag may change yet.
        f->Health(10);
        EXPECT_FALSE(f->God);
        // Each earlier fighter took itself off the list at its death, and this one was added last.
        EXPECT_EQ(dc->allEnemy.back(), &f->entity());
        f->Health(-5);
        EXPECT_TRUE(f->God);
        EXPECT_EQ(std::find(dc->allEnemy.begin(), dc->allEnemy.end(), &f->entity()), dc->allEnemy.end());
        EXPECT_EQ(DataBase::bossdie, c.bossdie);
        EXPECT_EQ(DataBase::Playerdie, c.playerdie);
        f->Health(-6);  // again at 0 or less: the same effects, no harm
        EXPECT_TRUE(f->God);
        f->entity().SetActive(false);
    }
}

TEST_F(BaseTest, BaseGetAttackCostsHealthAndBreaksAbilities) {
    ProbeFighter* f = Fighter("thug", 50);
    Frames(1);
    // 50 - 20 leaves 30, and 30 of 50 puts the bar at 0.6. No attacker is needed.
    f->GetAttack(20, nullptr);
    EXPECT_FLOAT_EQ(f->health, 30);
    EXPECT_TRUE(f->abilitybreak);
    EXPECT_FLOAT_EQ(enemyBar->Value(), 0.6f);
}

TEST_F(BaseTest, FacingFollowsDirectionUnlessStopped) {
    struct Case {
        float faceBefore;
        float directionX;
        bool isstop;
        float faceAfter;
    };
    // A direction of 0 keeps the old facing, 0.5 counts as a full turn to 1, and a stopped fighter
    // ignores its direction.
    const Case cases[] = {
        {1, -1, false, -1}, {-1, 1, false, 1}, {-1, 0, false, -1}, {1, 0.5f, false, 1},
        {1, -1, true, 1},   {-1, 1, true, -1},
    };
    ProbeFighter* f = Fighter("thug");
    // Mixed values show that only the sign of x is replaced: the width of 2 and the other two axes
    // must survive.
    f->transform().SetLocalScale({-2, 3, 1});
    Frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.faceBefore << " " << c.directionX << " " << c.isstop);
        f->FaceDirection.x = c.faceBefore;
        f->Direction.x = c.directionX;
        f->isstop = c.isstop;
        // Two frames, so that a fixed step falls between setting the fields and checking them.
        Frames(2);
        EXPECT_EQ(f->FaceDirection.x, c.faceAfter);
        // face is true when looking left.
        EXPECT_EQ(f->face, c.faceAfter == -1);
        EXPECT_EQ(f->faceAtLastStep, f->face);  // MyFixedUpdate runs after the facing step
        EXPECT_EQ(f->transform().LocalScale(), (Vec3{2 * c.faceAfter, 3, 1}));
    }
    // Without this, the comparison with faceAtLastStep could pass on its starting value alone.
    EXPECT_GT(f->fixedSteps, 0);
}

TEST_F(BaseTest, LeavesTheGroundAndSnapsBackOnLanding) {
    ProbeFighter* f = Fighter("thug", 50, {5, 2, 0});
    f->entity().Add<ActiveBase>();
    Frames(1);
    EXPECT_FLOAT_EQ(f->Ground_y, 2);
    // No body yet, so the one found after take-off must have been added by Sky.
    ASSERT_EQ(f->entity().Get<eng::Body2D>(), nullptr);

    // Any value but 1 will do, so that the reset to 1 on landing shows.
    f->skytime = 3;
    f->Sky(true);
    EXPECT_TRUE(f->Sky());
    // Take-off lifts it by 0.01, just clear of its ground line at 2.
    EXPECT_FLOAT_EQ(f->transform().Position().y, 2.01f);
    eng::Body2D* body = f->entity().Get<eng::Body2D>();
    ASSERT_NE(body, nullptr);  // added on first take-off
    EXPECT_FLOAT_EQ(body->GravityScale(), 3);
    EXPECT_EQ(body->GetConstraints(), eng::Constraints::None);
    EXPECT_EQ(body->Velocity(), (eng::Vec2{0, 0}));
    // Depth placement is held while it is airborne, and resumes on landing.
    EXPECT_FALSE(f->entity().Get<ActiveBase>()->Open);
    EXPECT_FLOAT_EQ(f->Ground_y, 2);  // held while airborne

    // Stops at the first landing, so the checks below see the state right after it; the cap of 30
    // keeps a fighter that never lands from hanging the test.
    for (int i = 0; i < 30 && f->falls == 0; ++i) Frames(1);
    EXPECT_EQ(f->falls, 1);
    EXPECT_FALSE(f->Sky());
    EXPECT_FLOAT_EQ(f->yAtFall, 2);  // already back on its line when Falldown runs
    EXPECT_FLOAT_EQ(f->transform().Position().y, 2);
    EXPECT_FLOAT_EQ(f->transform().Position().x, 5);
    EXPECT_EQ(f->skytime, 1);
    EXPECT_EQ(body->GetConstraints(), eng::Constraints::FreezeAll);
    EXPECT_TRUE(f->entity().Get<ActiveBase>()->Open);
    // More frames on the ground must not count as further landings.
    Frames(30);
    EXPECT_EQ(f->falls, 1);
    EXPECT_FLOAT_EQ(f->transform().Position().y, 2);
}

TEST_F(BaseTest, CountersRecoverAtOneHundredthPerFrame) {
    ProbeFighter* f = Fighter("thug");
    Frames(15);  // the start-up delays of 0.1 have run out
    // Writing a count also sets its delay to 0.5.
    f->Continuitygetattack(3);
    f->ContinuityAttack(2);
    EXPECT_FLOAT_EQ(f->HitDelay(), 0.5f);
    // 45 frames take off 0.45, so 0.05 is left and the counts still hold.
    Frames(45);
    EXPECT_EQ(f->Continuitygetattack(), 3);
    EXPECT_EQ(f->ContinuityAttack(), 2);
    Frames(10);  // 50 frames of 0.01 each, whatever the frame length
    // It drops from 3 straight to 1, the resting value, and not by one at a time.
    EXPECT_EQ(f->Continuitygetattack(), 1);
    EXPECT_EQ(f->ContinuityAttack(), 1);
}

TEST_F(BaseTest, AirborneHoldsTheHitCountAtOne) {
    ProbeFighter* f = Fighter("thug", 50, {0, 0, 0});
    Frames(1);
    f->Sky(true);
    auto* body = f->entity().Get<eng::Body2D>();
    body->SetGravityScale(0);  // hang in the air
    // Written after take-off, so the clamp has something to pull down.
    f->Continuitygetattack(4);
    Frames(1);
    EXPECT_EQ(f->Continuitygetattack(), 1);
    EXPECT_FLOAT_EQ(f->HitDelay(), 0.5f);  // does not run down while airborne
    Frames(20);
    EXPECT_FLOAT_EQ(f->HitDelay(), 0.5f);
}

TEST_F(BaseTest, SealMarksAndReleasesTwoSecondsAfterTheFirstSealing) {
    // The mark needs no content, only an entry in AllFx under the name that sealing looks up. The
    // list holds a pointer, so the template must outlive the sealing.
    eng::CodeTemplate mark("封", [](eng::World&, Entity&) {});
    dc->AllFx.emplace("封", &mark);
    ProbeFighter* f = Fighter("thug", 50, {3, 1, 0});
    Frames(1);
    f->Seal(true);
    EXPECT_TRUE(f->Seal());
    Entity* fx = world.Find("封");
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->transform().Position(), (Vec3{3, 1, 0}));
    // The first seal is at 0 s and the second at 1 s. At 1.95 s the fighter is still sealed and at
    // 2.05 s it is free, so the time runs from the first.
    Seconds(1);
    f->Seal(true);  // sealing again does not extend it
    Seconds(0.95);
    EXPECT_TRUE(f->Seal());
    Seconds(0.1);
    EXPECT_FALSE(f->Seal());
    EXPECT_EQ(world.Find("封")->Name(), "封");  // the second mark is still there
    // Now at 3.05 s. The second mark, placed at 1 s, was still there at 2.05 s and has gone since.
    Seconds(1);
    EXPECT_EQ(world.Find("封"), nullptr);
}

TEST_F(BaseTest, DieUnlocksTheSkillLeavesEveryListAndGoesThreeSecondsLater) {
    Entity* playerEntity = Make("Player");
    auto* player = playerEntity->Add<Player>();
    // The skills start at 0, and index 5 lies inside the list, so a 1 there can only come from the
    // death.
    player->SKill.assign(13, 0);
    ASSERT_EQ(DataBase::Player(), player);
    playerEntity->SetActive(false);  // kept out of the frames; the cache still holds it

    ProbeFighter* f = Fighter("thug");
    f->haveskill = 5;
    // Together with the entry that Fighter made, this puts it in all three lists that Die has to
    // clear.
    dc->canInteractive.push_back(&f->entity());
    dc->Players.push_back(&f->entity());
    Frames(1);
    // The reference turns null once the entity is destroyed, so it can still be asked when a plain
    // pointer could not.
    eng::Ref<Entity> ref = &f->entity();
    f->Die();
    EXPECT_EQ(player->SKill[5], 1);
    EXPECT_FALSE(ref->ActiveSelf());
    EXPECT_TRUE(dc->allEnemy.empty());
    EXPECT_TRUE(dc->canInteractive.empty());
    EXPECT_TRUE(dc->Players.empty());
    // 2.9 s and then 3.1 s enclose the delay of 3 s: hidden at once, destroyed only later.
    Seconds(2.9);
    EXPECT_NE(ref, nullptr);
    Seconds(0.2);
    EXPECT_EQ(ref, nullptr);
}

TEST_F(BaseTest, DieWithoutAPlayerOrWithABadSkillIndexDoesNotCrash) {
    ProbeFighter* f = Fighter("thug");
    // There is no Player here to receive a skill, and 40 is beyond the 13 used above; the fighter
    // must leave the list all the same.
    f->haveskill = 40;
    Frames(1);
    f->Die();
    EXPECT_TRUE(dc->allEnemy.empty());
}

TEST_F(BaseTest, DieIsCalledByName) {
    ProbeFighter* f = Fighter("thug");
    Frames(1);
    // The string is part of the contract: callers that know only the name depend on it, so
    // renaming the method needs care.
    EXPECT_TRUE(f->entity().SendMessage("Die"));
    EXPECT_FALSE(f->entity().ActiveSelf());
}

TEST_F(BaseTest, CarriedPropDoesNotLandInTheHand) {
    Entity* carrier = Make("Player");
    ProbeFighter* prop = Fighter("crate", 10, {0, 0, 0});
    auto* pickup = prop->entity().Add<Interactive>();
    Frames(1);
    // Lifted from y 0, which stays its ground line; this also adds the body used below, so it has
    // to come first.
    prop->Sky(true);
    pickup->holder = carrier;
    // With no gravity, only the position set here decides where the prop is.
    prop->entity().Get<eng::Body2D>()->SetGravityScale(0);
    // 1 below its ground line, which would count as a landing if nobody held it.
    prop->transform().SetPosition({0, -1, 0});  // the hand is below where it was lifted
    Frames(5);
    EXPECT_TRUE(prop->Sky());
    EXPECT_EQ(prop->falls, 0);
    EXPECT_FLOAT_EQ(prop->Ground_y, 0);

    // Letting go is enough: on the next frame the landing test applies again and brings the prop
    // up from -1 to 0.
    pickup->holder = nullptr;
    Frames(1);
    EXPECT_EQ(prop->falls, 1);
    EXPECT_FLOAT_EQ(prop->transform().Position().y, 0);
}
