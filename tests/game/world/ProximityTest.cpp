// The registry's five proximity queries on small hand-built lists.

#include <gtest/gtest.h>

#include "game/fighters/Base.h"
#include "game/world/DataCenter.h"
#include "tests/game/GameFixture.h"

using eng::Entity;
using eng::Vec3;

namespace {

struct ProximityTest : test::GameFixture {
    DataCenter* dc = Make("DataCenter")->Add<DataCenter>();

    /// A grounded fighter in allEnemy.
    Entity* Fighter(const std::string& name, Vec3 pos) {
        Entity* e = Make(name, pos);
        e->Add<Base>();
        dc->allEnemy.push_back(e);
        return e;
    }
    /// An airborne fighter in allEnemy at `pos`, with its ground line at `groundY`.
    Entity* Flying(const std::string& name, Vec3 pos, float groundY) {
        Entity* e = Fighter(name, pos);
        Base* b = e->Get<Base>();
        b->Sky(true);
        // The position is written again after Sky(true), and the ground line last, so the fighter
        // ends with exactly the values the test asked for.
        e->transform().SetPosition(pos);
        b->Ground_y = groundY;
        return e;
    }
    // A prop needs no Base: the interactive queries work from its position and name alone.
    Entity* Prop(const std::string& name, Vec3 pos) {
        Entity* e = Make(name, pos);
        dc->canInteractive.push_back(e);
        return e;
    }
};

using Names = std::vector<std::string>;

// Keeps the order of the list, so comparing names also checks that the queries return entries in
// registration order.
Names NamesOf(const std::vector<Entity*>& list) {
    Names out;
    for (Entity* e : list) out.push_back(e->Name());
    return out;
}

}  // namespace

TEST_F(ProximityTest, BandTestReachesInclusivelyAndIgnoresZ) {
    struct Case {
        const char* name;
        Vec3 pos;
        bool airborne;
        float groundY;
        bool hit;
    };
    // A grounded fighter is judged by its own y, an airborne one by its ground line as well as its
    // height. With range 4, a height of 3.5 is hit while the ground line is at 0.5, but missed
    // when the line is at 1.0.
    const Case cases[] = {
        {"edge", {4, 1, 5}, false, 0, true},            // |dx| 4 and |dy| 1 are inclusive; z ignored
        {"too deep", {4, 1.01f, 0}, false, 0, false},
        {"too far", {4.01f, 0, 0}, false, 0, false},
        {"behind", {-4, -1, 0}, false, 0, true},
        {"in the air", {2, 3.5f, 0}, true, 0.5f, true},
        {"ground line on the band", {2, 3.5f, 0}, true, 1.0f, false},  // the ground-line band is strict
        {"too high", {2, 4.5f, 0}, true, 0.5f, false},
        {"from below the band", {-2, 2, 0}, true, -0.99f, true},
    };
    Names want;
    for (const Case& c : cases) {
        if (c.airborne)
            Flying(c.name, c.pos, c.groundY);
        else
            Fighter(c.name, c.pos);
        if (c.hit) want.push_back(c.name);
    }
    EXPECT_EQ(NamesOf(dc->GetNearestEnemies({0, 0, 0}, 4)), want);
}

TEST_F(ProximityTest, GroundedDepthBandStaysOneWhateverTheRange) {
    Fighter("near", {0, 1, 0});
    Fighter("deeper", {0, 1.5f, 0});
    // The range of 20 widens the reach along x only, so a depth difference of 1.5 is still outside
    // the band.
    EXPECT_EQ(NamesOf(dc->GetNearestEnemies({0, 0, 0}, 20)), (Names{"near"}));
}

TEST_F(ProximityTest, SphereTestIsInclusive) {
    // (3, 4, 0) is exactly 5 from the origin. Unlike the band test, this one counts z, which is
    // what puts the next fighter out of reach.
    Fighter("five", {3, 4, 0});
    Fighter("five and a half", {0, 0, 5.5f});
    Fighter("centre", {0, 0, 0});
    EXPECT_EQ(NamesOf(dc->GetNearestEnemiesRange({0, 0, 0}, 5)), (Names{"five", "centre"}));
    Prop("crate", {0, 5, 0});
    Prop("barrel", {0, 5.5f, 0});
    EXPECT_EQ(NamesOf(dc->GetNearestInteractivies({0, 0, 0}, 5)), (Names{"crate"}));
}

TEST_F(ProximityTest, NothingIsExcludedUnlessAsked) {
    Fighter("Player", {0, 0, 0});
    Fighter("thug", {1, 0, 0});
    // The player is an ordinary entry of allEnemy, so a caller who does not want it back has to
    // exclude it by name.
    EXPECT_EQ(NamesOf(dc->GetNearestEnemies({0, 0, 0}, 4.5f)), (Names{"Player", "thug"}));
    EXPECT_EQ(NamesOf(dc->GetNearestEnemies({0, 0, 0}, 4.5f, {"Player"})), (Names{"thug"}));
}

TEST_F(ProximityTest, ExclusionMatchesSubstringsCaseSensitively) {
    for (const char* n : {"Boss", "MiniBoss2", "boss", "Player"}) {
        Fighter(n, {0, 0, 0});
        Prop(n, {0, 0, 0});
    }
    const Names kept{"boss", "Player"};
    EXPECT_EQ(NamesOf(dc->GetNearestEnemies({0, 0, 0}, 1, {"Boss"})), kept);
    EXPECT_EQ(NamesOf(dc->GetNearestEnemiesRange({0, 0, 0}, 1, {"Boss"})), kept);
    EXPECT_EQ(NamesOf(dc->GetNearestInteractivies({0, 0, 0}, 1, {"Boss"})), kept);
    // One matching fragment is enough: "Play" removes Player and "oss" removes the other three.
    EXPECT_EQ(NamesOf(dc->GetNearestEnemiesRange({0, 0, 0}, 1, {"Play", "oss"})), Names{});
    // An empty fragment is in every name.
    EXPECT_TRUE(dc->GetNearestEnemiesRange({0, 0, 0}, 1, {""}).empty());
    // An empty exclusion list removes nobody, the opposite of a list holding one empty fragment.
    EXPECT_EQ(dc->GetNearestEnemiesRange({0, 0, 0}, 1, {}).size(), 4u);
}

TEST_F(ProximityTest, NearestPropSeedsWithTheFirstAndKeepsTies) {
    struct Case {
        const char* what;
        std::vector<float> distances;  // along x, in list order
        Names exclude;
        int want;  // index, or -1 for none
    };
    // The first prop is the starting candidate and is held to looser rules than the rest: it skips
    // the exclusion list and may lie at exactly the range. A later prop must be strictly nearer
    // than both the candidate and the range, so 3.5 after 5.0 loses and the result is none.
    const Case cases[] = {
        {"nearest wins, ties go first", {2.0f, 1.0f, 1.0f}, {}, 1},
        {"all beyond the range", {5.0f, 4.0f}, {}, -1},
        {"a lone seed at exactly the range", {3.5f}, {}, 0},
        {"a scanned prop at the range cannot win", {5.0f, 3.5f}, {}, -1},
        {"the seed is never excluded", {1.0f, 2.0f}, {"p0"}, 0},
        {"nothing to pick", {}, {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Props of earlier cases stay in the world, but the query reads only this list, so
        // clearing it is enough to separate the cases.
        dc->canInteractive.clear();
        std::vector<Entity*> props;
        for (size_t i = 0; i < c.distances.size(); ++i)
            props.push_back(Prop("p" + std::to_string(i), {c.distances[i], 0, 0}));
        Entity* got = dc->GetNearestInteractive({0, 0, 0}, 3.5f, c.exclude);
        EXPECT_EQ(got, c.want < 0 ? nullptr : props[static_cast<size_t>(c.want)]);
    }
}

TEST_F(ProximityTest, NearestFighterHasNoRangeAndReturnsAnExcludedSeed) {
    EXPECT_EQ(dc->GetNearestEnemy({0, 0, 0}, 3), nullptr);
    Entity* boss = Fighter("Boss", {1, 0, 0});
    Entity* thug = Fighter("thug", {50, 0, 0});
    EXPECT_EQ(dc->GetNearestEnemy({0, 0, 0}, 3), boss);
    EXPECT_EQ(dc->GetNearestEnemy({0, 0, 0}, 3, {"Boss"}), boss);  // nothing nearer qualifies
    // The thug is 10 away and is returned although the range passed is 3.
    EXPECT_EQ(dc->GetNearestEnemy({60, 0, 0}, 3), thug);
    // With the thug excluded, the boss stays the candidate it was as first in the list, even at a
    // distance of 59.
    EXPECT_EQ(dc->GetNearestEnemy({60, 0, 0}, 3, {"thug"}), boss);
}

TEST_F(ProximityTest, DestroyedEntriesAreSkipped) {
    // The destroyed fighter is first in the list and nothing here removes its entry, so the
    // nearest-fighter query must also pass over it when choosing its starting candidate.
    Entity* gone = Fighter("gone", {0, 0, 0});
    Fighter("here", {0, 0, 0});
    world.Destroy(gone);
    Frames(1);
    EXPECT_EQ(NamesOf(dc->GetNearestEnemies({0, 0, 0}, 1)), (Names{"here"}));
    EXPECT_EQ(dc->GetNearestEnemy({0, 0, 0}, 1)->Name(), "here");
}
