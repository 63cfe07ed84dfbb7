/*
 * Plays single tweens on a small world and checks the value at worked times, how a tween ends, and
 * what a handle to it still answers afterwards. A tween reads its start value at its first step,
 * so several tests move the entity between making the tween and stepping it. Step gives exact
 * times to the tween system alone; Frames runs whole frames, needed where destruction, behaviours,
 * routines or the time scale take part. Values on the way are compared with a tolerance, end
 * values mostly exactly.
 */
#include "engine/tween/Tween.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/engine/tween/TweenStage.h"

using namespace eng;
using tweentest::Stage;

namespace {
void ExpectVec(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}
}  // namespace

// --- moves ------------------------------------------------------------------

TEST(Tween, MoveFollowsItsEasingAndEndsExactlyOnTarget) {
    const Vec3 from{1, 2, 3}, to{11.3f, 2, -7.1f};
    for (Ease ease : {Ease::Linear, Ease::InSine, Ease::OutSine, Ease::OutQuad, Ease::OutCubic}) {
        Stage s;
        s.e.transform().SetPosition(from);
        Tween t = tween::Move(s.e, to, 2).SetEase(ease);
        s.Step(0.5f);
        ExpectVec(s.Pos(), Vec3::Lerp(from, to, Evaluate(ease, 0.25f)));
        s.Step(1.0f);
        ExpectVec(s.Pos(), Vec3::Lerp(from, to, Evaluate(ease, 0.75f)));
        s.Step(0.5f);
        // Exact, unlike the points in between: interpolating with floats can miss 11.3 by a
        // rounding error, so the last step has to land on the target itself.
        EXPECT_EQ(s.Pos(), to) << int(ease);
        EXPECT_FALSE(t.IsActive());
        EXPECT_TRUE(t.IsComplete());
    }
}

TEST(Tween, DefaultEasingIsOutQuad) {
    Stage s;
    tween::MoveX(s.e, 10, 1);
    s.Step(0.5f);
    EXPECT_NEAR(s.Pos().x, 7.5f, 1e-4f);
}

TEST(Tween, OneAxisMoveLeavesTheOtherAxesToOthers) {
    struct Case {
        Tween (*make)(Entity&, float, float);
        int axis;
    };
    const Case cases[] = {{tween::MoveX, 0}, {tween::MoveY, 1}, {tween::MoveZ, 2}};
    for (const Case& c : cases) {
        Stage s;
        s.e.transform().SetPosition({1, 1, 1});
        c.make(s.e, 9, 1).SetEase(Ease::Linear);
        for (int i = 1; i <= 4; ++i) {
            // Something else (a body, a brain) keeps moving the entity meanwhile.
            Vec3 p = s.Pos();
            // On the tween's own axis this nudge is overwritten by the step, except that the first
            // one shifts the start. The other two axes keep it and reach 1 + 0.5 * 4 = 3, which
            // works only if the tween changes its one component and leaves the rest of the current
            // position alone.
            p += Vec3{0.5f, 0.5f, 0.5f};
            s.e.transform().SetPosition(p);
            s.Step(0.25f);
            const Vec3 q = s.Pos();
            const float moved[3] = {q.x, q.y, q.z};
            for (int a = 0; a < 3; ++a) {
                // The tween's axis starts where the first step finds it (1.5) and is the tween's alone.
                const float expected = a == c.axis ? 1.5f + 7.5f * 0.25f * i : 1 + 0.5f * i;
                EXPECT_NEAR(moved[a], expected, 1e-4f) << "axis " << c.axis << " step " << i;
            }
        }
    }
}

TEST(Tween, LocalMoveWorksInTheParentsSpace) {
    Stage s;
    s.e.transform().SetPosition({100, 50, 0});
    Entity& shadow = *s.world.CreateEntity("shadow", &s.e);
    tween::LocalMoveY(shadow, -2.54f, 1);
    s.Step(1);
    // The target holds exactly in local space, while the world height, 50 - 2.54 = 47.46, is a sum
    // and gets a tolerance.
    EXPECT_EQ(shadow.transform().LocalPosition(), (Vec3{0, -2.54f, 0}));
    ExpectVec(shadow.transform().Position(), {100, 47.46f, 0});
}

TEST(Tween, ReadsItsStartValueAtItsFirstStepNotWhenMade) {
    Stage s;
    tween::MoveX(s.e, 10, 1).SetEase(Ease::Linear);
    s.e.transform().SetPosition({6, 0, 0});  // after making it, before its first step
    s.Step(0.5f);
    EXPECT_NEAR(s.Pos().x, 8, 1e-4f);
}

namespace {
// Starts a one-second linear move from Update, once.
class Starter : public Behaviour {
public:
    // Update runs each frame; without this flag a new move would be started every time.
    bool done = false;
    void Update() override {
        if (done) return;
        done = true;
        tween::MoveX(entity(), 60, 1).SetEase(Ease::Linear);
    }
};
}  // namespace

TEST(Tween, MadeDuringAFrameFirstStepsAtThatFramesTweenStep) {
    Stage s;
    s.e.Add<Starter>();
    // Update comes before the tween step within a frame, so the move made there already gets this
    // frame's 1/60 s: 60 units a second give 1.
    s.Frames(1);
    EXPECT_NEAR(s.Pos().x, 1, 1e-4f);  // one frame of sixty
}

TEST(Tween, ScaleReachesItsTarget) {
    Stage s;
    tween::Scale(s.e, {2, 3, 1}, 0.5f);
    s.Frames(30);
    EXPECT_EQ(s.e.transform().LocalScale(), (Vec3{2, 3, 1}));
}

// --- rotation -----------------------------------------------------------------

TEST(Tween, RotateShortestWayOrTheWholeAngle) {
    struct Case {
        float start, target;
        RotateMode mode;
        float half;  // z at half time (linear)
    };
    // Beyond360 turns by target minus start as given. Shortest folds that difference into half a
    // turn either way: 10 - 350 = -340 becomes +20, and half of that from 350 reads 360.
    const Case cases[] = {
        {0, 3000, RotateMode::Beyond360, 1500},  // more than eight turns
        {0, -360, RotateMode::Beyond360, -180},  // one full clockwise turn
        {0, 720, RotateMode::Beyond360, 360},
        {350, 10, RotateMode::Shortest, 360},    // +20, not -340
        {10, 350, RotateMode::Shortest, 0},      // -20
        {0, -360, RotateMode::Shortest, 0},      // already there: no turn
        {30, 150, RotateMode::Shortest, 90},
    };
    for (const Case& c : cases) {
        Stage s;
        s.e.transform().SetEulerAngles({0, 0, c.start});
        Tween t = tween::Rotate(s.e, {0, 0, c.target}, 2, c.mode).SetEase(Ease::Linear);
        std::vector<float> zs;
        // Twenty steps of 0.1 s fill the 2 s, so index 9 is the half way point.
        for (int i = 0; i < 20; ++i) {
            s.Step(0.1f);
            zs.push_back(s.e.transform().EulerAngles().z);
            if (i != 9) continue;
            // The whole way reads the whole angle; the short way may read an equivalent one.
            const float off = c.mode == RotateMode::Beyond360 ? zs.back() - c.half
                                                              : std::remainder(zs.back() - c.half, 360.0f);
            EXPECT_NEAR(off, 0, 1e-2f) << c.start << " -> " << c.target;
        }
        // Always one way round, never back and forth.
        const bool up = std::is_sorted(zs.begin(), zs.end());
        const bool down = std::is_sorted(zs.rbegin(), zs.rend());
        EXPECT_TRUE(up || down) << c.start << " -> " << c.target;
        EXPECT_EQ(s.e.transform().EulerAngles().z, c.target) << "ends reading exactly the target";
        EXPECT_TRUE(t.IsComplete());
    }
}

// --- single values ------------------------------------------------------------

TEST(Tween, FloatAlphaMaterialAndCameraSizeReachTheirTargets) {
    Stage s;
    Sprite& sprite = *s.e.Add<Sprite>();
    Camera& camera = *s.e.Add<Camera>();
    float speed = 2;
    struct Case {
        const char* name;
        Tween tween;
        std::function<float()> read;
        float from, to;
    };
    std::vector<Case> cases;
    cases.push_back({"float", tween::Float(s.e, [&] { return speed; }, [&](float v) { speed = v; }, 6, 1),
                     [&] { return speed; }, 2, 6});
    cases.push_back({"alpha", tween::Fade(sprite, 0, 1), [&] { return sprite.Alpha(); }, 1, 0});
    cases.push_back({"_Fade", tween::MaterialFloat(sprite, "_Fade", 0.2f, 1), [&] { return sprite.GetFloat("_Fade"); },
                     1, 0.2f});
    // Not set before, so the tween starts from 0, the value an unset float reads as.
    cases.push_back({"unset material float", tween::MaterialFloat(sprite, "_Glow", 4, 1),
                     [&] { return sprite.GetFloat("_Glow"); }, 0, 4});
    cases.push_back({"camera size", tween::CameraSize(camera, 15.14f, 1), [&] { return camera.Size(); }, 5, 15.14f});
    // The handles stored in the table are copies, yet they reach the tweens already made; the
    // easing is changed before their first step.
    for (Case& c : cases) c.tween.SetEase(Ease::Linear);

    s.Step(0.25f);
    for (const Case& c : cases) EXPECT_NEAR(c.read(), c.from + (c.to - c.from) * 0.25f, 1e-5f) << c.name;
    s.Step(0.75f);
    for (const Case& c : cases) {
        EXPECT_EQ(c.read(), c.to) << c.name;
        EXPECT_TRUE(c.tween.IsComplete()) << c.name;
    }
}

TEST(Tween, ZeroDurationSetsTheValueAtItsFirstStep) {
    Stage s;
    Sprite& sprite = *s.e.Add<Sprite>();
    bool completed = false;
    tween::Fade(sprite, 0, 0).OnComplete([&] { completed = true; });
    // Making the tween changes nothing, even with no duration; the value waits for the next tween
    // step.
    EXPECT_EQ(sprite.Alpha(), 1);
    s.Frames(1);
    EXPECT_EQ(sprite.Alpha(), 0);
    EXPECT_TRUE(completed);
}

// --- shake --------------------------------------------------------------------

TEST(Tween, ShakeJittersAroundItsStartAndEndsExactlyThere) {
    Stage s;
    const Vec3 start{3, -11.5f, -5};
    s.e.transform().SetPosition(start);
    Tween t = tween::Shake(s.e, 0.5f, 0.5f, 10, 90, true);
    float earlyMax = 0, lateMax = 0;
    int moved = 0;
    // 30 frames are the whole 0.5 s. The largest offset of the first ten is compared with that of
    // the last ten, and the last frame has to be back at the start exactly.
    for (int i = 0; i < 30; ++i) {
        s.Frames(1);
        const Vec3 off = s.Pos() - start;
        EXPECT_EQ(off.z, 0) << "a float strength leaves depth alone";
        EXPECT_LE(std::fabs(off.x), 0.5f + 1e-5f);
        EXPECT_LE(std::fabs(off.y), 0.5f + 1e-5f);
        if (off.SqrMagnitude() > 1e-6f) ++moved;
        if (i < 10) earlyMax = std::max(earlyMax, off.Magnitude());
        if (i >= 20) lateMax = std::max(lateMax, off.Magnitude());
    }
    EXPECT_GT(moved, 20);
    EXPECT_LT(lateMax, earlyMax) << "fading out";
    EXPECT_EQ(s.Pos(), start);
    EXPECT_TRUE(t.IsComplete());
}

TEST(Tween, ShakeIsTheSameForTheSameSeed) {
    // Builds a fresh world for each run, so the seed is the only thing that differs. Paths are
    // compared exactly, which holds only if the shake draws its randomness from the world's seed.
    auto run = [](uint64_t seed) {
        Stage s(seed);
        tween::Shake(s.e, 0.5f, Vec3{1, 1, 0.2f}, 14, 45, false);
        std::vector<Vec3> path;
        for (int i = 0; i < 30; ++i) {
            s.Frames(1);
            path.push_back(s.Pos());
        }
        return path;
    };
    EXPECT_EQ(run(3), run(3));
    EXPECT_NE(run(3), run(4));
}

// --- options ------------------------------------------------------------------

TEST(Tween, DelayWaitsAndTheStartValueIsReadAfterIt) {
    Stage s;
    tween::MoveX(s.e, 10, 1).SetEase(Ease::Linear).SetDelay(0.5f);
    s.Step(0.4f);
    EXPECT_EQ(s.Pos().x, 0);
    s.e.transform().SetPosition({4, 0, 0});
    // 0.4 + 0.1 s uses up the delay; only now is the start read, as 4, and the 1 s move begins:
    // after the next step it is half of 4 -> 10, which is 7.
    s.Step(0.1f);
    EXPECT_NEAR(s.Pos().x, 4, 1e-4f);
    s.Step(0.5f);
    EXPECT_NEAR(s.Pos().x, 7, 1e-4f);
    s.Step(0.5f);
    EXPECT_EQ(s.Pos().x, 10);
}

TEST(Tween, LoopsRestartOrGoBackAndForth) {
    struct Case {
        int loops;
        LoopType type;
        float at;        // seconds after the start
        float expected;  // x of a linear 0 -> 10 over 1 s
        bool complete;
    };
    // Plays count from 0, and a yoyo runs backwards in the odd ones: at 101.25 s it is a quarter
    // into play 101, so 10 - 2.5 = 7.5. Three yoyo plays therefore end at 10, two at 0.
    const Case cases[] = {
        {2, LoopType::Restart, 1.25f, 2.5f, false},
        {2, LoopType::Restart, 2.0f, 10, true},
        {2, LoopType::Yoyo, 1.25f, 7.5f, false},
        {2, LoopType::Yoyo, 2.0f, 0, true},
        {3, LoopType::Yoyo, 2.25f, 2.5f, false},
        {3, LoopType::Yoyo, 3.0f, 10, true},
        {-1, LoopType::Restart, 100.25f, 2.5f, false},
        {-1, LoopType::Yoyo, 101.25f, 7.5f, false},
    };
    for (const Case& c : cases) {
        Stage s;
        int completions = 0;
        Tween t = tween::MoveX(s.e, 10, 1).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] {
            ++completions;
        });
        // In quarter seconds, so loop ends are crossed within steps too.
        for (float done = 0; done + 1e-3f < c.at; done += 0.25f) s.Step(0.25f);
        EXPECT_NEAR(s.Pos().x, c.expected, 1e-3f) << c.loops << " loops, at " << c.at;
        EXPECT_EQ(t.IsComplete(), c.complete);
        // Once after the last play, not once for each play, and not at all for an endless loop.
        EXPECT_EQ(completions, c.complete ? 1 : 0);
    }
}

TEST(Tween, OneLargeStepCrossesWholeLoops) {
    Stage s;
    tween::MoveX(s.e, 10, 1).SetEase(Ease::Linear).SetLoops(3, LoopType::Yoyo);
    s.Step(1.5f);
    EXPECT_NEAR(s.Pos().x, 5, 1e-4f);
    s.Step(0.75f);
    EXPECT_NEAR(s.Pos().x, 2.5f, 1e-4f);
}

TEST(Tween, ManyTinyPlaysInOneStepLandWhereTheTimeSays) {
    // An endless tiny yoyo crossing hundreds of plays in one step skips some but keeps its phase.
    struct Case {
        float at, x;
    };
    // 0.30025 s are 300.25 plays: an even play, a quarter in, forward. 301.25 is in an odd one, so
    // 10 - 2.5. The tolerance is wide because a microsecond is already 0.01 in x.
    for (Case c : {Case{0.30025f, 2.5f}, Case{0.30125f, 7.5f}}) {  // play 300 forward, play 301 back
        Stage s;
        tween::MoveX(s.e, 10, 0.001f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
        s.Step(c.at);
        EXPECT_NEAR(s.Pos().x, c.x, 1e-2f) << c.at;
    }
}

TEST(Tween, KillWithoutCompletingRunsNoCallbackAndLeavesTheValue) {
    Stage s;
    bool completed = false;
    Tween t = tween::MoveX(s.e, 10, 1).SetEase(Ease::Linear).OnComplete([&] { completed = true; });
    s.Step(0.5f);
    t.Kill();
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(t.IsComplete());
    s.Step(1);
    EXPECT_NEAR(s.Pos().x, 5, 1e-4f);
    EXPECT_FALSE(completed);
    EXPECT_EQ(s.world.Tweens().Count(), 0u);
}

TEST(Tween, KillCompletingOrCompleteJumpsToTheEndAndRunsTheCallback) {
    // Ways 0 and 1 use Kill(true), before and after the first step, and way 2 uses Complete; the
    // outcome must be the same.
    for (int way = 0; way < 3; ++way) {
        Stage s;
        int completed = 0;
        Tween t = tween::MoveX(s.e, 10, 1).OnComplete([&] { ++completed; });
        if (way > 0) s.Step(0.3f);  // way 0: before its first step
        if (way == 2)
            t.Complete();
        else
            t.Kill(true);
        EXPECT_EQ(s.Pos().x, 10) << way;
        EXPECT_EQ(completed, 1) << way;
        EXPECT_TRUE(t.IsComplete()) << way;
        t.Complete();
        s.Step(1);
        EXPECT_EQ(completed, 1) << way;
    }
}

TEST(Tween, CompleteEndsAnEndlessLoopWithItsCurrentPlay) {
    Stage s;
    Tween t = tween::MoveX(s.e, 10, 1).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    s.Step(1.5f);  // on the way back
    // An endless loop has no last play to jump to, so it ends with the one under way, here the way
    // back, whose end is 0.
    t.Complete();
    EXPECT_EQ(s.Pos().x, 0);
    EXPECT_TRUE(t.IsComplete());
}

TEST(Tween, HandlesStaySafeAfterTheTweenAndTheWorldAreGone) {
    Tween none;
    EXPECT_FALSE(none.IsActive());
    // A handle that was not given a tween takes these calls and does nothing.
    none.SetEase(Ease::Linear).SetDelay(1).OnComplete([] {}).Kill(true);
    Tween t;
    {
        Stage s;
        t = tween::MoveX(s.e, 1, 0.1f);
        s.Step(1);
        EXPECT_FALSE(t.IsActive());
        t.SetLoops(3).SetEase(Ease::Linear).Kill();  // finished: nothing happens
        EXPECT_TRUE(t.IsComplete());
        tween::MoveX(s.e, 5, 1);  // reuses the slot: the old handle must not reach it
        t.Kill();
        EXPECT_EQ(s.world.Tweens().Count(), 1u);
    }
    // The handle has outlived its world. It answers false to both questions, and Complete below
    // has to do nothing rather than reach into the world that is gone.
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(t.IsComplete());
    t.Complete();
}

TEST(Tween, TimeScaleZeroFreezesIt) {
    Stage s;
    bool completed = false;
    tween::MoveX(s.e, 10, 0.5f).OnComplete([&] { completed = true; });
    s.Frames(10);
    const float x = s.Pos().x;
    s.world.SetTimeScale(0);
    s.Frames(600);
    EXPECT_EQ(s.Pos().x, x);
    EXPECT_FALSE(completed);
    s.world.SetTimeScale(1);
    // 10 frames before the freeze and 20 after make the 30 of 0.5 s: the 600 in between counted
    // for nothing.
    s.Frames(20);
    EXPECT_EQ(s.Pos().x, 10);
    EXPECT_TRUE(completed);
}

// --- ownership ----------------------------------------------------------------

TEST(Tween, DiesWithItsEntityRunningNoCallbackAndTouchingNothing) {
    Stage s;
    Entity& owner = *s.world.CreateEntity("owner");
    Sprite& sprite = *owner.Add<Sprite>();
    float value = 0;
    int callbacks = 0;
    // The three tweens hang on the owner in different ways, as the entity itself, through its
    // sprite and through its position; one Destroy has to end them all.
    tween::Float(owner, [&] { return value; }, [&](float v) { value = v; }, 10, 1).OnComplete([&] { ++callbacks; });
    tween::Fade(sprite, 0, 1).OnComplete([&] { ++callbacks; });
    tween::Move(owner, {5, 5, 0}, 1).OnComplete([&] { ++callbacks; });
    s.Frames(10);
    EXPECT_EQ(s.world.Tweens().Count(), 3u);
    s.world.Destroy(&owner);
    s.Frames(1);  // still there at this frame's tween step, gone at its end
    const float last = value;
    EXPECT_EQ(s.world.Tweens().Count(), 0u);
    s.Frames(120);
    EXPECT_EQ(value, last);
    EXPECT_EQ(callbacks, 0);
}

TEST(Tween, DiesWithTheParentOfItsEntity) {
    Stage s;
    Entity& child = *s.world.CreateEntity("child", &s.e);
    bool completed = false;
    tween::Shake(child, 1).OnComplete([&] { completed = true; });
    s.Frames(5);
    s.world.Destroy(&s.e);
    s.Frames(120);
    EXPECT_FALSE(completed);
    EXPECT_EQ(s.world.Tweens().Count(), 0u);
}

TEST(Tween, ChecksItsOwnerBeforeEveryStep) {
    // An owner that dies without this system being told (here: another world's entity).
    Stage s;
    float value = 0;
    Tween t;
    {
        World other;
        TweenDef def;
        def.property = TweenProperty::Float;
        def.owner = other.CreateEntity("elsewhere");
        def.setter = [&](float v) { value = v; };
        def.to = {10, 0};
        def.seconds = 1;
        t = s.world.Tweens().Create(def).OnComplete([&] { value = -1; });
        s.Step(0.5f);
        EXPECT_GT(value, 0);
    }
    const float last = value;
    // The setter would change the value, and so would the completion callback with its -1, so one
    // comparison shows that neither ran.
    s.Step(1);
    EXPECT_EQ(value, last);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(t.IsComplete());
}

TEST(Tween, NeedsATarget) {
    Stage s;
    TweenDef def;
    def.property = TweenProperty::Position;  // no transform
    // Create answers such a definition with an inactive handle and leaves nothing behind in the
    // count.
    EXPECT_FALSE(s.world.Tweens().Create(def).IsActive());
    def.property = TweenProperty::Float;     // no owner
    EXPECT_FALSE(s.world.Tweens().Create(def).IsActive());
    EXPECT_EQ(s.world.Tweens().Count(), 0u);
}

// --- callbacks ----------------------------------------------------------------

TEST(Tween, CallbacksMayMakeAndKillTweens) {
    Stage s;
    Entity& other = *s.world.CreateEntity("other");
    Tween victim = tween::MoveY(other, 10, 1);
    Tween follow;
    tween::MoveX(s.e, 1, 0.1f).OnComplete([&] {
        victim.Kill();
        // Made during the tween step: it first steps at the next one.
        follow = tween::MoveX(other, 10, 1).SetEase(Ease::Linear);
    });
    s.Step(0.1f);
    EXPECT_FALSE(victim.IsActive());
    EXPECT_TRUE(follow.IsActive());
    const float y = other.transform().Position().y;
    EXPECT_EQ(other.transform().Position().x, 0);
    s.Step(0.5f);
    EXPECT_NEAR(other.transform().Position().x, 5, 1e-4f);
    EXPECT_EQ(other.transform().Position().y, y);
}

TEST(Tween, OnCompleteMayCompleteOrKillItselfAgain) {
    Stage s;
    int completed = 0;
    Tween t;
    t = tween::MoveX(s.e, 1, 0.1f).OnComplete([&] {
        // By now the tween counts as finished, so these calls neither run this callback again nor
        // take in the new one; otherwise the count would pass 1, by 100 for the new one.
        ++completed;
        t.Complete();
        t.Kill();
        t.OnComplete([&] { completed += 100; });
    });
    s.Step(1);
    EXPECT_EQ(completed, 1);
}

// A killed tween's slot is used again by the next one made: nothing of the
// old one (its callbacks, its setter, its sequence items) may come with it.
TEST(Tween, AReusedSlotKeepsNothingOfItsLastTween) {
    Stage s;
    std::vector<std::string> log;
    Tween old = tween::Float(
        s.e, [] { return 0.0f; }, [&](float) { log.push_back("old setter"); }, 1, 1);
    old.OnComplete([&] { log.push_back("old done"); });
    Sequence oldSeq = tween::NewSequence(s.e).AppendInterval(2).AppendCallback([&] { log.push_back("old item"); });
    // The last slot freed is the first reused, so killing the sequence second hands its slot to
    // the next one made, the tween.
    old.Kill();
    oldSeq.Kill();
    log.clear();

    Tween fresh = tween::MoveX(s.e, 4, 0.5f);
    Sequence seq = tween::NewSequence(s.e).AppendInterval(0.25f);
    // Each takes the other kind's old slot.
    EXPECT_EQ(fresh.Id().slot, oldSeq.Id().slot);
    EXPECT_EQ(seq.Id().slot, old.Id().slot);
    EXPECT_FLOAT_EQ(seq.Duration(), 0.25f);
    // Passes 1 s and 2 s, where the old tween and the old sequence would have ended, so anything
    // left of them would show up in the log.
    s.Step(3);
    EXPECT_TRUE(fresh.IsComplete());
    EXPECT_TRUE(seq.IsComplete());
    EXPECT_FLOAT_EQ(s.Pos().x, 4);
    // The message is put together only when the check fails, so front() is not called on an empty
    // log.
    EXPECT_TRUE(log.empty()) << log.front();
}

// Small frames and one big step reach the same place: a step inside a play
// and a step that crosses into the next play take different paths.
TEST(Tween, SmallFramesAndOneLargeStepAgreeAcrossYoyoPlays) {
    for (const LoopType type : {LoopType::Restart, LoopType::Yoyo}) {
        SCOPED_TRACE(type == LoopType::Yoyo ? "yoyo" : "restart");
        Stage small, large;
        tween::MoveX(small.e, 10, 0.3f).SetLoops(-1, type).SetEase(Ease::Linear);
        tween::MoveX(large.e, 10, 0.3f).SetLoops(-1, type).SetEase(Ease::Linear);
        for (int i = 0; i < 80; ++i) small.Step(0.0125f);  // 1 s: the fourth play, a third in
        large.Step(1.0f);
        EXPECT_NEAR(small.Pos().x, large.Pos().x, 1e-3f);
        // 1 s / 0.3 s is 3.33 plays, so play 3, counted from 0, is a third in. Restart gives 10 /
        // 3; the yoyo runs back in odd plays, 10 - 10 / 3 = 20 / 3.
        EXPECT_NEAR(large.Pos().x, type == LoopType::Yoyo ? 20.0f / 3 : 10.0f / 3, 1e-3f);
    }
}

// --- routines -----------------------------------------------------------------

namespace {
class Waiter : public Behaviour {
public:
    // The frame in which the routine went on; 0 means still waiting, as the first frame counts as
    // 1.
    uint64_t resumedAt = 0;
    // Taken by value, because the coroutine outlives the call and keeps its own copy of the
    // handle. A Tween and a Sequence both fit.
    Routine Await(TweenHandle handle) {
        co_await Done(handle);
        resumedAt = world().Time().frameCount;
    }
};
}  // namespace

TEST(Tween, RoutineAwaitingDoneResumesAtTheNextFramesRoutineStep) {
    Stage s;
    Waiter& w = *s.e.Add<Waiter>();
    Tween t = tween::MoveX(s.e, 1, 0.1f);  // six frames: completes at frame 6's tween step
    w.StartRoutine(w.Await(t));
    s.Frames(6);
    EXPECT_TRUE(t.IsComplete());
    // In frame 6 the routine step was already over when the tween completed, so the wait ends one
    // frame later.
    EXPECT_EQ(w.resumedAt, 0u);
    s.Frames(1);
    EXPECT_EQ(w.resumedAt, 7u);
}

TEST(Tween, RoutineAwaitingDoneResumesAfterAKill) {
    Stage s;
    Waiter& w = *s.e.Add<Waiter>();
    Tween t = tween::MoveX(s.e, 1, 5);
    auto seq = tween::NewSequence(s.e).AppendInterval(5);
    Waiter& w2 = *s.world.CreateEntity("w2")->Add<Waiter>();
    w.StartRoutine(w.Await(t));
    w2.StartRoutine(w2.Await(seq));
    s.Frames(3);
    t.Kill();
    seq.Kill();
    s.Frames(1);
    EXPECT_EQ(w.resumedAt, 4u);
    EXPECT_EQ(w2.resumedAt, 4u);
}

TEST(Tween, RoutineAwaitingDoneStaysFrozenWithTheTween) {
    Stage s;
    Waiter& w = *s.e.Add<Waiter>();
    Tween t = tween::MoveX(s.e, 1, 0.1f);
    w.StartRoutine(w.Await(t));
    s.world.SetTimeScale(0);
    // At normal scale six frames would do. The wait follows the tween, not the frames that pass.
    s.Frames(100);
    EXPECT_EQ(w.resumedAt, 0u);
    EXPECT_TRUE(t.IsActive());
}
