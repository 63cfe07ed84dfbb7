// carbrain: the motorbike's reappearing cycle, its dash and its death.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/render/Sprite.h"
#include "game/enemies/carbrain.h"
#include "game/fighters/EnemyBase.h"
#include "tests/game/enemies/TrafficWorld.h"

namespace {

class CarbrainTest : public test::TrafficWorld {
protected:
    void SetUp() override { BuildTraffic(); }

    EnemyBase* Bike(eng::Vec3 pos) {
        auto* b = Spawn("Motorbike", pos)->Get<EnemyBase>();
        Frames(1);
        return b;
    }
    static carbrain& Brain(const Base* b) { return *b->entity().Get<carbrain>(); }

    /// Runs frames until the bike starts a reappearance; false if none within `seconds`.
    bool UntilReappears(const Base* b, double seconds) {
        // Needs stop to be false on entry; if it were still set, the first frame would already
        // pass for a reappearance.
        for (int i = 0; i < std::lround(seconds / kFrame); ++i) {
            Frames(1);
            if (Brain(b).stop) return true;
        }
        return false;
    }
};

TEST_F(CarbrainTest, StaysPutUnlessThePlayerIsStrictlyInsideTheStretch) {
    struct Case {
        float x;
        bool begun;
    };
    // Both ends of the stretch, 241.17 and 424.3, are themselves outside it. The last case has the
    // player well inside, but the stage not begun.
    for (const Case& c : {Case{241.17f, true}, Case{424.3f, true}, Case{200, true}, Case{300, false}}) {
        SCOPED_TRACE(c.x);
        test::StandInPlayer* p = StandIn({c.x, -10, -5});
        DataBase::GameBegin = c.begun;
        // At y -40 the bike is far below the -16 to -6 where bikes reappear, so even one
        // reappearance would show in its position.
        EnemyBase* bike = Bike({350, -40, -5});
        Seconds(6);
        EXPECT_EQ(Pos(bike).x, 350);
        EXPECT_EQ(Pos(bike).y, -40);
        EXPECT_EQ(CountNamed("传送"), 0);
        world.Destroy(&bike->entity());
        world.Destroy(&p->entity());
        // Clears the registered player along with its entity, so that the next case starts without
        // one.
        DataBase::Player(nullptr);
        Frames(1);
    }
}

TEST_F(CarbrainTest, ReappearsBesideThePlayerOutOfAFlashThenBacksIntoItAndDashes) {
    test::StandInPlayer* p = StandIn({300, -10, -5});
    EnemyBase* bike = Bike({350, -40, -5});
    bike->BrainBegin = true;
    Brain(bike).stop = false;  // the template holds it still until it first appears
    ASSERT_TRUE(UntilReappears(bike, 3.1));
    const double t0 = Now();
    EXPECT_GE(t0, 2.0 - 1e-6);

    const eng::Vec3 at = Pos(bike);
    // The side on which the bike shows up, by which the later checks are mirrored. If it appears
    // at x 308, s is 1: the flash stands at 313, the bike backs to 311, and the dash brings it to
    // 305.
    const float s = at.x > 300 ? 1.0f : -1.0f;
    EXPECT_NEAR(std::abs(at.x - 300), 8, 1e-4);
    EXPECT_GE(at.y, -16);
    EXPECT_LE(at.y, -6);
    EXPECT_EQ(at.z, -5);
    EXPECT_EQ(bike->Direction.x, -s);  // towards the player
    EXPECT_EQ(bike->entity().Get<eng::Sprite>()->GetFloat("_Fade"), 1);
    eng::Entity* flash = FindNamed("传送");
    ASSERT_NE(flash, nullptr);
    EXPECT_NEAR(flash->transform().Position().x, at.x + s * 5, 1e-4);
    EXPECT_EQ(flash->transform().Position().y, at.y);

    Seconds(0.45);  // still held while it shows
    EXPECT_NEAR(Pos(bike).x, at.x, 1e-4);
    Seconds(0.5);   // backed 3 units into the flash, its glow gone
    EXPECT_NEAR(Pos(bike).x, at.x + s * 3, 0.05);
    EXPECT_TRUE(Brain(bike).stop);
    EXPECT_EQ(Plays("摩托车"), 0);

    // The hold ends between 0.95 and 1.05 s after the reappearance, and the sound waits for that
    // release.
    Seconds(0.1);
    EXPECT_FALSE(Brain(bike).stop);
    EXPECT_NEAR(bike->entity().Get<eng::Sprite>()->GetFloat("_Fade"), 0, 1e-4);
    EXPECT_EQ(Plays("摩托车"), 1);
    bool quiet = false;
    world.ForEachEntity([&](eng::Entity& e) {
        if (e.Name() == "3DSoundFx")
            if (auto* src = e.Get<eng::AudioSource>(); src && src->Volume() == 0.2f) quiet = true;
    });
    EXPECT_TRUE(quiet);
    const float from = Pos(bike).x;
    FixedSteps(5);  // 60 units a second towards where the player stood
    EXPECT_NEAR(Pos(bike).x, from - s * 6, 1e-3);
    Seconds(0.55);
    EXPECT_EQ(CountNamed("传送"), 0);  // the flash faded and went
    (void)p;
}

TEST_F(CarbrainTest, ADashHitsThePlayerOnceHoweverOftenItPasses) {
    // Outside the stretch, so no reappearance moves the bike meanwhile.
    test::StandInPlayer* p = StandIn({100, -10, -5});
    EnemyBase* bike = Bike({97, -10, -5});
    Brain(bike).stop = false;
    bike->BrainBegin = true;
    bike->Direction = {1, 0, 0};
    // Five steps carry the bike about 6 units, from 97 to 103, right across the player at 100.
    FixedSteps(5);
    ASSERT_EQ(p->hits.size(), 1u);
    EXPECT_EQ(p->hits[0].first, 10);
    EXPECT_EQ(p->hits[0].second, &bike->entity());
    // Puts the bike back in front of the player for a second pass in the same dash, which must not
    // add a hit.
    bike->transform().SetPosition({97, -10, -5});
    FixedSteps(5);
    EXPECT_EQ(p->hits.size(), 1u);
}

TEST_F(CarbrainTest, AsleepItNeitherMovesNorDies) {
    StandIn({100, -10, -5});
    EnemyBase* bike = Bike({97, -20, -5});
    Brain(bike).stop = false;
    bike->BrainBegin = false;
    bike->health = 0;
    FixedSteps(10);
    EXPECT_EQ(Pos(bike).x, 97);
    EXPECT_TRUE(bike->entity().ActiveSelf());
    // The count of bikes left starts at 2 and falls only when a death is handled, which a sleeping
    // bike does not do.
    EXPECT_EQ(DataBase::DC->flymotor, 2);
    EXPECT_EQ(CountNamed("爆炸"), 0);
}

TEST_F(CarbrainTest, OnlyTheLastBikeDestroyedSummonsTheSwordWhereItBlewUp) {
    StandIn({100, -10, -5});
    EnemyBase* first = Bike({110, -20, -5});
    EnemyBase* second = Bike({130, -14, -7});
    for (EnemyBase* b : {first, second}) b->BrainBegin = true;

    first->health = 0;
    // More than one step, so that a death counted again on each step would bring flymotor below 1.
    FixedSteps(3);
    EXPECT_FALSE(first->entity().ActiveSelf());
    EXPECT_EQ(CountNamed("爆炸"), 1);
    EXPECT_EQ(Plays("30_sound_explosion6"), 1);
    EXPECT_EQ(DataBase::DC->flymotor, 1);  // handled once, not every step
    EXPECT_EQ(CountNamed("Sword"), 0);

    // Health driven below zero counts as death just as exactly zero does.
    second->health = -5;
    FixedSteps(1);
    EXPECT_EQ(DataBase::DC->flymotor, 0);
    eng::Entity* sword = FindNamed("Sword");
    ASSERT_NE(sword, nullptr);
    EXPECT_NEAR(sword->transform().Position().x, 130, 1e-4);
    EXPECT_NEAR(sword->transform().Position().y, -14, 0.2);
}

TEST_F(CarbrainTest, AWreckedBikeThatWasNeverHandledDoesNotComeBack) {
    StandIn({300, -10, -5});
    EnemyBase* bike = Bike({350, -40, -5});
    bike->health = 0;  // asleep: its death is not seen to
    // Well beyond the 3.1 s within which a live bike is expected to reappear.
    Seconds(8);
    EXPECT_EQ(Pos(bike).y, -40);
    EXPECT_EQ(CountNamed("传送"), 0);
}

TEST_F(CarbrainTest, NeedsAFighter) {
    Make("Bare")->Add<carbrain>();
    // The missing fighter is reported in the first frame, not by Add.
    EXPECT_THROW(Frames(1), std::runtime_error);
}

}  // namespace
