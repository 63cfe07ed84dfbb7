// Roadman: the seated road man's bobbing, aura, hitting back and fall.

#include <gtest/gtest.h>

#include <algorithm>

#include "game/enemies/Roadman.h"
#include "tests/game/enemies/TrafficWorld.h"

namespace {

class RoadmanTest : public test::TrafficWorld {
protected:
    void SetUp() override { BuildTraffic(); }

    // Health is set before the frame that starts him, so he begins his first frame with it.
    Roadman* Man(eng::Vec3 pos, float health = 30) {
        auto* r = Spawn("Roadman", pos)->Get<Roadman>();
        r->health = health;
        Frames(1);
        return r;
    }
};

// At 0.03 a step, 33 steps reach 0.99 and the 34th 1.02, so he overshoots the unit before turning.
// A full swing takes about 136 steps, and 300 cover it twice.
TEST_F(RoadmanTest, SitsAndBobsAUnitEachWayAboutItsSeat) {
    Roadman* r = Man({100, -10, -5});
    float lo = 0, hi = 0, biggestStep = 0, last = Pos(r).y;
    for (int i = 0; i < 300; ++i) {
        FixedSteps(1);
        const float y = Pos(r).y;
        lo = std::min(lo, y + 10);
        hi = std::max(hi, y + 10);
        biggestStep = std::max(biggestStep, std::abs(y - last));
        last = y;
    }
    EXPECT_NEAR(hi, 1.02f, 0.011f);
    EXPECT_NEAR(lo, -1.02f, 0.011f);
    EXPECT_NEAR(biggestStep, 0.03f, 1e-4);
    EXPECT_EQ(Pos(r).x, 100);
    EXPECT_EQ(State(r), "sit2");
    EXPECT_TRUE(InAllEnemy(&r->entity()));
}

TEST_F(RoadmanTest, AuraHurtsAPlayerCloserThanTwoEveryPass) {
    struct Case {
        float gap;
        size_t hits;
    };
    // The limit is strict: a gap of exactly 2 is not hit.
    for (const Case& c : {Case{1.9f, 3}, Case{2.0f, 0}}) {
        SCOPED_TRACE(c.gap);
        test::StandInPlayer* p = StandIn({100 + c.gap, -10, -5});
        Roadman* r = Man({100, -10, -5});
        // The aura's passes go on with the component disabled, as the hits expected below show.
        r->SetEnabled(false);  // no bobbing: the gap stays as set
        Seconds(0.05);
        EXPECT_TRUE(p->hits.empty());  // the first hit comes 0.1 s after the aura
        // This ends at 6.35 s, just after the third pass and well before a fourth at 9.4 s.
        Seconds(6.3);                  // passes at 0.1, 3.2 and 6.3 s
        ASSERT_EQ(p->hits.size(), c.hits);
        for (const auto& hit : p->hits) {
            EXPECT_EQ(hit.first, 10);
            EXPECT_EQ(hit.second, &r->entity());
        }
        world.Destroy(&r->entity());
        world.Destroy(&p->entity());
        DataBase::Player(nullptr);
        Frames(1);
    }
}

TEST_F(RoadmanTest, ShowsOneAuraAtATimeOverALongSit) {
    Roadman* r = Man({100, -10, -5});
    int most = 0;
    for (int i = 0; i < 60; ++i) {
        Seconds(1);
        int auras = 0;
        // Counts auras parented to this man. With passes 3.1 s apart, a minute brings about 19, so
        // auras that failed to go would soon push the count past 2.
        for (eng::Entity* a : AllNamed("无敌")) auras += a->transform().Parent() == &r->entity() ? 1 : 0;
        most = std::max(most, auras);
    }
    EXPECT_GE(most, 1);
    EXPECT_LE(most, 2);
}

TEST_F(RoadmanTest, HitsBackForThreeButNotAtAnotherRoadMan) {
    test::StandInPlayer* p = StandIn({90, -10, -5});
    Roadman* r = Man({100, -10, -5});
    // The reply lands inside GetAttack, with no frame run in between. Road men are spared, as two
    // of them could otherwise answer each other's replies without end.
    r->GetAttack(5, &p->entity());
    EXPECT_EQ(r->health, 25);
    ASSERT_EQ(p->hits.size(), 1u);
    EXPECT_EQ(p->hits[0].first, 3);
    EXPECT_EQ(p->hits[0].second, &r->entity());

    Roadman* other = Man({110, -10, -5});
    r->GetAttack(5, &other->entity());
    EXPECT_EQ(r->health, 20);
    EXPECT_EQ(other->health, 30);
}

TEST_F(RoadmanTest, BeatenItTumblesLandsAndGoes) {
    test::StandInPlayer* p = StandIn({90, -10, -5});
    Roadman* r = Man({100, -10, -5}, 4);
    // Taken while he exists: the raw pointer can't be used after his removal, whereas the Ref
    // turns null.
    eng::Ref<eng::Entity> man(&r->entity());
    r->GetAttack(5, &p->entity());
    EXPECT_EQ(State(r), "hurtfly");
    Seconds(0.3);
    EXPECT_TRUE(r->Sky());
    EXPECT_EQ(State(r), "hurtfly");  // the seat does not take it back
    // By 1.5 s he has landed and is switched off; the entity itself goes within the 3.1 s after
    // that.
    Seconds(1.2);
    EXPECT_FALSE(r->entity().ActiveSelf());
    EXPECT_GE(Plays(kHit), 1);
    Seconds(3.1);
    EXPECT_EQ(man, nullptr);
}

}  // namespace
