// The street court's ball: when it plays, whom it flies to, the arcs it
// flies, and that nothing leaves it stuck.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene/Entity.h"
#include "game/enemies/basktballer.h"
#include "game/enemies/篮球.h"
#include "game/fighters/Base.h"
#include "game/world/DataBase.h"
#include "game/world/DataCenter.h"
#include "tests/game/enemies/BossWorld.h"
#include "tests/game/enemies/HazardWorld.h"

namespace {

class Court : public test::HazardWorld {
protected:
    // z is half of y here and in the other spots, which matches the street's depth rule.
    static constexpr eng::Vec3 kBallAt{0, -10, -5};

    void SetUp() override { BuildStreet(); }

    /// A player that keeps still and notes its hits, in the fighter list as the real one is.
    test::StandInPlayer* MakePlayer(eng::Vec3 pos) {
        eng::Entity* e = Make("Player", pos);
        e->SetTag("Player");
        auto* p = e->Add<test::StandInPlayer>();
        p->health = 200;
        DataBase::AllEnemy().push_back(e);
        return p;
    }
    /// A baller from the game's template, listed among the court's players.
    Base* AddBaller(eng::Vec3 pos) {
        eng::Entity* e = Spawn("Basketballer", pos);
        DataBase::DC->Players.push_back(e);
        return e->Get<Base>();
    }
    /// The ball, a player beside it and `n` ballers around it; started, and playing.
    void Build(int n = 3) {
        player = MakePlayer({2, -10, -5});
        ball = Spawn("篮球", kBallAt)->Get<篮球>();
        // Three spots, so n must not exceed 3.
        const eng::Vec3 spots[] = {{-4, -10, -5}, {4, -10, -5}, {0, -12, -6}};
        for (int i = 0; i < n; ++i) ballers.push_back(AddBaller(spots[i]));
        // One frame lets the new components start while the game is still held; only then may the
        // ball look for a target.
        Frames(1);
        DataBase::GameBegin = true;
    }

    /// The targets of the next `n` flights, as each starts.
    std::vector<eng::Entity*> Flights(int n, int maxFrames = 60 * 60) {
        // May come back with fewer than n entries when maxFrames runs out, so callers check the
        // size first.
        std::vector<eng::Entity*> out;
        // Starting from the present target keeps a flight already under way out of the result.
        eng::Entity* last = ball->Ower();
        for (int i = 0; i < maxFrames && static_cast<int>(out.size()) < n; ++i) {
            Frames(1);
            eng::Entity* now = ball->Ower();
            // Ower falls back to null between flights, which is what lets two passes in a row to
            // the same baller count as two.
            if (now && now != last) out.push_back(now);
            last = now;
        }
        return out;
    }
    /// Runs frames until `done` holds; false when it never did within `maxFrames`.
    template <class F>
    bool Until(F done, int maxFrames = 60 * 10) {
        // The condition is tested before each step, so one that already holds costs no frame and
        // the test sees the very frame in which it came true.
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    // Passing and Lobbing are both false while Ower is null, so "not Lobbing" alone does not mean
    // that a pass is on.
    bool Passing() const { return ball->Ower() && ball->Ower() != &player->entity(); }
    bool Lobbing() const { return ball->Ower() == &player->entity(); }
    // Finds the baller doing the slam by its isstop flag. It is meant for the moment just after a
    // lob has ended; null means that nobody is stopped.
    basktballer* Thrower() const {
        for (Base* b : ballers)
            if (b->isstop) return b->entity().Get<basktballer>();
        return nullptr;
    }

    test::StandInPlayer* player = nullptr;
    篮球* ball = nullptr;
    // Not trimmed when a test destroys a baller, unlike DC->Players, so such entries must not be
    // used afterwards.
    std::vector<Base*> ballers;
};

// ---- When it plays ----

struct RestCase {
    const char* name;
    bool gameBegun;
    eng::Vec3 ballAt;
    eng::Vec3 playerAt;
    bool withBallers;
    // The expected outcome; the fields before it are the conditions.
    bool flies;
};

class CourtTrigger : public Court, public ::testing::WithParamInterface<RestCase> {};

TEST_P(CourtTrigger, PlaysOnlyWhileThePlayerIsNearAndShortOfTheCourtsEnd) {
    const RestCase& c = GetParam();
    player = MakePlayer(c.playerAt);
    ball = Spawn("篮球", c.ballAt)->Get<篮球>();
    // The baller stands 3 to the left of the ball wherever that is, so the cases at x 240 have a
    // catcher too and only the player's place decides.
    if (c.withBallers) ballers.push_back(AddBaller(c.ballAt + eng::Vec3{-3, 0, 0}));
    Frames(1);
    DataBase::GameBegin = c.gameBegun;
    // Long enough for a flight to begin and short enough that it is still in the air when checked.
    Seconds(0.5);
    EXPECT_EQ(ball->iscd, c.flies);
    EXPECT_EQ(ball->Ower() != nullptr, c.flies);
    // A ball at rest must be exactly where it was spawned, and silent.
    if (!c.flies) {
        EXPECT_EQ(ball->transform().Position(), c.ballAt);
        EXPECT_EQ(Plays(篮球::kBounceSound), 0);
    }
}

// The cases come in pairs around each limit. 19.9 from the ball plays and 20 does not. Near the
// end the player is only 9.8 or 9.9 from the ball, well within reach, so there it is the court's
// end that stops play.
INSTANTIATE_TEST_SUITE_P(
    Cases, CourtTrigger,
    ::testing::Values(RestCase{"near", true, {0, -10, -5}, {19.9f, -10, -5}, true, true},
                      RestCase{"twentyAway", true, {0, -10, -5}, {20, -10, -5}, true, false},
                      RestCase{"beforeTheEnd", true, {240, -10, -5}, {249.8f, -10, -5}, true, true},
                      RestCase{"atTheEnd", true, {240, -10, -5}, {249.9f, -10, -5}, true, false},
                      RestCase{"beforeTheStageRuns", false, {0, -10, -5}, {2, -10, -5}, true, false},
                      RestCase{"noBallers", true, {0, -10, -5}, {2, -10, -5}, false, false}),
    [](const ::testing::TestParamInfo<RestCase>& info) { return std::string(info.param.name); });

// ---- Whom it flies to ----

TEST_F(Court, LobsAtThePlayerAfterFourPassesThenAfterEveryThree) {
    Build();
    // 4 passes, a lob, 3 passes, a lob, 3 passes and a lob make 13. Flights returns as the
    // thirteenth starts, so the third lob is still in the air and only two slams have sounded.
    const std::vector<eng::Entity*> targets = Flights(13);
    ASSERT_EQ(targets.size(), 13u);
    std::string pattern;
    for (eng::Entity* t : targets) pattern += t == &player->entity() ? 'L' : 'p';
    EXPECT_EQ(pattern, "ppppLpppLpppL");
    // Each lob was slammed and hit the player standing under it.
    EXPECT_EQ(Plays(basktballer::kImpactSound), 2);
    EXPECT_FALSE(player->hits.empty());
}

TEST_F(Court, APassMayGoToTheBallerThatHadTheLastOne) {
    // Two ballers, so that a repeat is a choice; with one it would be forced.
    Build(2);
    const std::vector<eng::Entity*> targets = Flights(30);
    ASSERT_EQ(targets.size(), 30u);
    int repeats = 0;
    // Only neighbouring flights are compared, so a lob between two passes to the same baller does
    // not count as a repeat. Strict alternation would leave the count at 0.
    for (size_t i = 1; i < targets.size(); ++i)
        if (targets[i] == targets[i - 1] && targets[i] != &player->entity()) ++repeats;
    EXPECT_GT(repeats, 0);
}

TEST_F(Court, OnlyTheBallerAPassFliesToCanBeHurt) {
    Build();
    ASSERT_TRUE(Until([&] { return Passing(); }));
    eng::Entity* catcher = ball->Ower();
    for (Base* b : ballers) EXPECT_EQ(b->God, &b->entity() != catcher) << b->entity().Name();

    Base* open = catcher->Get<Base>();
    // Any baller other than the catcher will do; the second is taken when the first is the
    // catcher.
    Base* shut = ballers[0] == open ? ballers[1] : ballers[0];
    const float openBefore = open->health, shutBefore = shut->health;
    // Both hits are the same and are dealt directly, so the God flag alone makes the difference.
    open->GetAttack(3, &player->entity());
    shut->GetAttack(3, &player->entity());
    EXPECT_FLOAT_EQ(open->health, openBefore - 3);
    EXPECT_FLOAT_EQ(shut->health, shutBefore);

    ASSERT_TRUE(Until([&] { return !ball->iscd; }));
    for (Base* b : ballers) EXPECT_TRUE(b->God) << "shielded again once caught: " << b->entity().Name();
}

// ---- The arcs ----

TEST_F(Court, APassArcsHalfTheDistancePlusFiveAboveAndFollowsItsCatcher) {
    // A single baller makes the catcher known in advance.
    Build(1);
    Base* catcher = ballers[0];  // at (-4, -10): 4 from the ball, same height
    ASSERT_TRUE(Until([&] { return Passing(); }));
    float top = -1e9f;
    bool moved = false;
    while (ball->iscd) {
        top = std::max(top, ball->transform().Position().y);
        // The catcher is moved once, past the middle of the flight, so the peak still belongs to
        // the first distance of 4: -10 + 4.5 = -5.5. The end must then follow to the new place.
        if (!moved && ball->move > 0.6f) {
            catcher->transform().SetPosition({-8, -11, -5.5f});
            moved = true;
        }
        Frames(1);
    }
    // Ends level with the start: the peak is (distance + 5) / 2 above them.
    EXPECT_NEAR(top, -10 + (4 + 5) / 2.0f, 0.15f);
    const eng::Vec3 at = ball->transform().Position();
    EXPECT_NEAR(at.x, -8, 0.3f);
    EXPECT_NEAR(at.y, -11, 0.3f);
    EXPECT_NE(at, catcher->transform().Position()) << "the last placement comes short of the end";
    // beforpos takes the exact end, although the ball itself was last drawn a little before it.
    EXPECT_EQ(ball->beforpos, catcher->transform().Position());
}

TEST_F(Court, ALobFollowsThePlayerForItsFirstEightyPercentOnly) {
    Build();
    // Fills the pass count up so that the very next flight is a lob.
    ball->playtime = 篮球::kPassesPerLob;
    ASSERT_TRUE(Until([&] { return Lobbing(); }));
    ASSERT_TRUE(Until([&] { return ball->move > 0.3f; }));
    const eng::Vec3 early{5, -11, -5.5f};
    player->transform().SetPosition(early);
    // 0.85 lies just past the point where the lob stops following, so the second move must have no
    // effect while the first, made soon after 0.3, must count.
    ASSERT_TRUE(Until([&] { return ball->move > 0.85f; }));
    player->transform().SetPosition({12, -11, -5.5f});  // too late to matter
    ASSERT_TRUE(Until([&] { return !Lobbing(); }));

    EXPECT_EQ(ball->beforpos, early + 篮球::kOverPlayer);
    // The slam comes down 7 below the ball, about where the player stood at 80 %.
    basktballer* thrower = Thrower();
    ASSERT_NE(thrower, nullptr);
    Seconds(0.2);
    const eng::Vec3 landed = thrower->transform().Position();
    // The last placement of a 0.3 s flight comes a little short of its end.
    EXPECT_NEAR(landed.x, early.x, 0.6f);
    // Landing near early itself means that the slam's drop takes back roughly the height that
    // kOverPlayer added.
    EXPECT_NEAR(landed.y, early.y, 0.6f);
}

TEST_F(Court, AFlightAfterASlamStartsBackAtTheEndOfTheLob) {
    Build();
    ball->playtime = 篮球::kPassesPerLob;
    ASSERT_TRUE(Until([&] { return Lobbing(); }));
    ASSERT_TRUE(Until([&] { return !Lobbing(); }));
    // Read as soon as the lob is over, before the slam has brought the ball down.
    const eng::Vec3 lobEnd = ball->beforpos;
    ASSERT_TRUE(Until([&] { return !ball->iscd; }));
    EXPECT_NEAR(ball->transform().Position().y, lobEnd.y - basktballer::kDrop, 0.6f) << "knocked down by the slam";
    ASSERT_TRUE(Until([&] { return ball->iscd; }));
    // Exact equality holds because this is the first frame of the new flight: the ball is put back
    // up at beforpos rather than leaving from where the slam left it.
    EXPECT_EQ(ball->transform().Position(), lobEnd);
}

// ---- Losing ballers ----

TEST_F(Court, DestroyedBallersLeaveTheListWhenPickedAndLeaveTheBallAtRest) {
    Build();
    // Play is held while two ballers go, so no flight can be heading for either of them.
    DataBase::GameBegin = false;
    world.Destroy(&ballers[0]->entity());
    world.Destroy(&ballers[2]->entity());
    Frames(1);
    DataBase::GameBegin = true;
    eng::Entity* survivor = &ballers[1]->entity();
    // The first four flights are passes, so none of these three can be a lob at the player.
    for (eng::Entity* t : Flights(3)) EXPECT_EQ(t, survivor);
    // Three were listed; picking a target dropped the two dead entries.
    EXPECT_EQ(DataBase::DC->Players.size(), 1u);

    // Waits for the catch, so the last baller goes while the ball is at rest and not in mid-pass.
    ASSERT_TRUE(Until([&] { return !ball->iscd; }));
    world.Destroy(survivor);
    Seconds(3);
    EXPECT_TRUE(DataBase::DC->Players.empty());
    EXPECT_FALSE(ball->iscd);
    EXPECT_EQ(ball->Ower(), nullptr);
}

TEST_F(Court, ACatcherGoneInMidPassEndsThePassWhereItLastStood) {
    Build();
    ASSERT_TRUE(Until([&] { return Passing(); }));
    eng::Entity* catcher = ball->Ower();
    Seconds(0.5);
    // Copied before the destruction, since the catcher cannot be asked afterwards.
    const eng::Vec3 lastSeen = catcher->transform().Position();
    world.Destroy(catcher);
    ASSERT_TRUE(Until([&] { return !ball->iscd; }));
    EXPECT_EQ(ball->beforpos, lastSeen);
    // The others play on.
    const std::vector<eng::Entity*> next = Flights(1);
    ASSERT_EQ(next.size(), 1u);
    EXPECT_NE(next[0], nullptr);
}

TEST_F(Court, ALobWithNobodyLeftToSlamItFreesTheBallForLaterPlayers) {
    Build();
    ball->playtime = 篮球::kPassesPerLob;
    ASSERT_TRUE(Until([&] { return Lobbing(); }));
    // Removed while the lob is in the air, so there was a thrower when it began and none when it
    // ends.
    for (Base* b : ballers) world.Destroy(&b->entity());
    ASSERT_TRUE(Until([&] { return !Lobbing(); }));
    // Free in the same frame as the lob ends, because no slam follows to hold it.
    EXPECT_FALSE(ball->iscd);
    EXPECT_EQ(Plays(basktballer::kImpactSound), 0);

    AddBaller({-4, -10, -5});
    Frames(1);
    const std::vector<eng::Entity*> next = Flights(1);
    ASSERT_EQ(next.size(), 1u);
    // The pass count has started again, so the newcomer gets a pass and the lob is not repeated.
    EXPECT_NE(next[0], &player->entity());
}

TEST_F(Court, AThrowerTakenOutInMidSlamFreesTheBall) {
    Build();
    ball->playtime = 篮球::kPassesPerLob;
    ASSERT_TRUE(Until([&] { return Lobbing(); }));
    ASSERT_TRUE(Until([&] { return !Lobbing(); }));
    basktballer* thrower = Thrower();
    ASSERT_NE(thrower, nullptr);
    // The lob is over but the slam still holds the ball, which is the state this test needs.
    ASSERT_TRUE(ball->iscd);
    DataBase::GameBegin = false;  // so that no new flight hides the release
    thrower->entity().SetActive(false);  // its slam routine ends with it
    // A single fixed step must be enough for the ball to notice that its thrower is gone.
    OneFixedStep();
    EXPECT_FALSE(ball->iscd);
    DataBase::GameBegin = true;
    EXPECT_EQ(Flights(1).size(), 1u);
}

}  // namespace
