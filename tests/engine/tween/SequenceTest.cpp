/*
 * Drives sequences, timelines made of tweens, waits and callbacks, and checks where the entity
 * stands and which callbacks ran, in what order. A test builds its timeline on a Stage and then
 * lets time pass, since items added after the first step are ignored. Step advances the tween
 * system alone by an exact time, while Frames runs whole world frames, needed where frame counts,
 * time scale or destroyed entities matter. Callbacks write to locals of the test by reference.
 */
#include "engine/tween/Sequence.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/engine/tween/TweenStage.h"

using namespace eng;
using tweentest::Stage;

namespace {
// A linear move along x, the usual building block below.
Tween LinearX(Entity& e, float x, float seconds) { return tween::MoveX(e, x, seconds).SetEase(Ease::Linear); }
}  // namespace

// --- building the timeline ---------------------------------------------------------

TEST(Sequence, AppendedTweensRunOneAfterAnotherFromWhereTheLastLeftOff) {
    Stage s;
    auto seq = tween::NewSequence(s.e).Append(LinearX(s.e, 10, 0.5f)).Append(LinearX(s.e, 20, 0.5f));
    EXPECT_FLOAT_EQ(seq.Duration(), 1);
    s.e.transform().SetPosition({-10, 0, 0});  // read at the first step, not now
    s.Step(0.25f);
    // Half of the way from -10 to 10; a start read when the tween was made would be 0 and give 5.
    EXPECT_NEAR(s.Pos().x, 0, 1e-4f);
    // One step spans the joint at 0.5 s: the first move gets its last 0.25 s and ends at 10, the
    // second gets the other 0.25 s, half of 10 -> 20.
    s.Step(0.5f);
    EXPECT_NEAR(s.Pos().x, 15, 1e-4f);  // the second started at 10, where the first ended
    s.Step(0.25f);
    EXPECT_EQ(s.Pos().x, 20);
    EXPECT_TRUE(seq.IsComplete());
}

TEST(Sequence, JoinStartsWithThePreviousItemAndInsertAtItsTime) {
    Stage s;
    auto seq = tween::NewSequence(s.e)
                   .Append(LinearX(s.e, 10, 1))
                   .Join(tween::MoveY(s.e, 4, 0.5f).SetEase(Ease::Linear))
                   .Insert(0.5f, tween::MoveZ(s.e, -2, 1).SetEase(Ease::Linear));
    // Join puts the y move at 0, beside the x move it follows, and Insert runs z from 0.5 to 1.5,
    // so the latest end, 1.5, is the length.
    EXPECT_FLOAT_EQ(seq.Duration(), 1.5f);
    s.Step(0.5f);
    EXPECT_NEAR(s.Pos().x, 5, 1e-4f);
    EXPECT_EQ(s.Pos().y, 4);
    EXPECT_EQ(s.Pos().z, 0);
    s.Step(0.5f);
    EXPECT_EQ(s.Pos().x, 10);
    EXPECT_NEAR(s.Pos().z, -1, 1e-4f);
    s.Step(0.5f);
    EXPECT_EQ(s.Pos().z, -2);
    EXPECT_TRUE(seq.IsComplete());
}

TEST(Sequence, IntervalsAndCallbacksFireAtTheirTimes) {
    // The player's intro: 0.2 s, a hit; 0.2 s more, a sound; 2.6 s more, control.
    Stage s;
    std::vector<std::pair<std::string, uint64_t>> log;
    // Makes a callback that notes a name and the frame it ran in. The name is captured by value
    // because the parameter is gone by the time the callback runs.
    auto at = [&](std::string what) {
        return [&log, &s, what] { log.push_back({what, s.world.Time().frameCount}); };
    };
    tween::NewSequence(s.e)
        .AppendInterval(0.2f)
        .AppendCallback(at("hit"))
        .AppendInterval(0.2f)
        .AppendCallback(at("sound"))
        .AppendInterval(2.6f)
        .AppendCallback(at("control"))
        .InsertCallback(0.1f, at("inserted"))
        .OnComplete(at("complete"));
    s.Frames(200);
    // At 60 frames a second 0.1 s is frame 6, 0.2 s frame 12, 0.4 s frame 24 and 3 s frame 180.
    // The inserted callback does not shift the appended ones, and completion comes in the same
    // frame as the last callback, after it.
    const std::vector<std::pair<std::string, uint64_t>> expected = {
        {"inserted", 6}, {"hit", 12}, {"sound", 24}, {"control", 180}, {"complete", 180}};
    EXPECT_EQ(log, expected);
}

TEST(Sequence, ALargeStepRunsEveryCallbackCrossedInTimeOrder) {
    Stage s;
    std::string log;
    // Added out of time order. The insert at 0.3 already stretches the timeline to 0.3, so the
    // appended "d" lands there too and shares that time with "c" in the order they were added.
    tween::NewSequence(s.e)
        .InsertCallback(0.3f, [&] { log += "c"; })
        .InsertCallback(0.1f, [&] { log += "a"; })
        .AppendCallback([&] { log += "d"; })
        .InsertCallback(0.2f, [&] { log += "b"; })
        .InsertCallback(0, [&] { log += "0"; })
        .OnComplete([&] { log += "!"; });
    s.Step(0.15f);
    EXPECT_EQ(log, "0a");
    s.Step(1);
    EXPECT_EQ(log, "0abcd!");
}

TEST(Sequence, CallbackAndMoveAtTheSameTimeKeepTheirOrder) {
    Stage s;
    std::vector<float> seen;
    tween::NewSequence(s.e)
        .AppendCallback([&] { seen.push_back(s.Pos().x); })
        .Append(LinearX(s.e, 10, 0.3f))
        .AppendCallback([&] { seen.push_back(s.Pos().x); });
    s.Step(1);
    EXPECT_EQ(seen, (std::vector<float>{0, 10}));  // the move is done before the callback after it
}

// --- easing the whole timeline ---------------------------------------------------------

TEST(Sequence, EasesTheWholeTimelineAndEachTweenWithinItsSpan) {
    struct Case {
        Ease sequence, move;
        float expected;  // x at 0.5 s of a 1 s move 0 -> 10 filling the sequence
    };
    const Case cases[] = {
        {Ease::Linear, Ease::Linear, 5},
        {Ease::OutQuad, Ease::Linear, 7.5f},   // eased sequence time 0.75
        {Ease::Linear, Ease::OutQuad, 7.5f},
        {Ease::OutQuad, Ease::OutQuad, 9.375f},  // OutQuad(0.75)
    };
    for (const Case& c : cases) {
        Stage s;
        // With out-quad on both, the easings nest: half time becomes 1 - 0.5^2 = 0.75 of the
        // timeline, and the move turns that into 1 - 0.25^2 = 0.9375 of its way.
        tween::NewSequence(s.e).Append(tween::MoveX(s.e, 10, 1).SetEase(c.move)).SetEase(c.sequence);
        s.Step(0.5f);
        EXPECT_NEAR(s.Pos().x, c.expected, 1e-4f) << int(c.sequence) << "/" << int(c.move);
    }
}

TEST(Sequence, EasedTimelineFinishesAnEarlyMoveEarly) {
    // Out-quad sequences whose first part is a move: the move ends when the eased
    // time reaches its end, at length * (1 - sqrt(1 - part / length)) real seconds.
    struct Case {
        float length, move;
        double expected;
    };
    const Case cases[] = {
        {1.0f, 0.5f, 1 - 1 / std::sqrt(2.0)},           // the dodge: about 0.293 s
        {0.9f, 0.3f, 0.9 * (1 - std::sqrt(2.0 / 3.0))},  // the quick approach: about 0.165 s
    };
    EXPECT_NEAR(cases[0].expected, 0.293, 5e-4);
    EXPECT_NEAR(cases[1].expected, 0.165, 5e-4);
    for (const Case& c : cases) {
        Stage s;
        double doneAt = -1;
        double clock = 0;
        tween::NewSequence(s.e)
            .Append(LinearX(s.e, 10, c.move))
            .AppendCallback([&] { doneAt = clock; })
            .AppendInterval(c.length - c.move)
            .SetEase(Ease::OutQuad);
        // Steps of a millisecond: the move ends within one of the worked time.
        while (doneAt < 0 && clock < 2) {
            // The clock moves before the step because the callback reads it from inside Step.
            // Should the callback not run, the 2 s bound ends the loop and doneAt stays at -1,
            // which fails the check below.
            clock += 0.001;
            s.Step(0.001f);
            if (doneAt < 0) {
                EXPECT_LT(s.Pos().x, 10) << "at " << clock;
            }
        }
        EXPECT_NEAR(doneAt, c.expected, 1.5e-3) << c.length;
        EXPECT_EQ(s.Pos().x, 10);
    }
}

// --- loops -----------------------------------------------------------------------

TEST(Sequence, LoopsReplayTheTimelineAndItsCallbacks) {
    struct Case {
        LoopType type;
        float x;        // at 1.25 s
        int callbacks;  // runs of the callback at 0.5 s by 1.75 s
    };
    // At 1.25 s the second play is a quarter in: 2.5 going forward again, 7.5 coming back from 10.
    // Both types pass the middle at 0.5 s and at 1.5 s, hence two calls.
    const Case cases[] = {
        {LoopType::Restart, 2.5f, 2},
        {LoopType::Yoyo, 7.5f, 2},  // crossed on the way back too
    };
    for (const Case& c : cases) {
        Stage s;
        int calls = 0;
        int completions = 0;
        tween::NewSequence(s.e)
            .Append(LinearX(s.e, 10, 1))
            .InsertCallback(0.5f, [&] { ++calls; })
            .SetLoops(2, c.type)
            .OnComplete([&] { ++completions; });
        s.Step(1.25f);
        EXPECT_NEAR(s.Pos().x, c.x, 1e-4f) << int(c.type);
        s.Step(0.5f);
        EXPECT_EQ(calls, c.callbacks) << int(c.type);
        EXPECT_EQ(completions, 0);
        // Reaches 2 s, the end of both plays: completion runs once for the whole sequence, not per
        // play, and a yoyo of two plays ends back at 0.
        s.Step(0.25f);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(s.Pos().x, c.type == LoopType::Restart ? 10 : 0);
    }
}

TEST(Sequence, RestartPutsSharedTargetsBackToTheFirstStart) {
    Stage s;
    s.e.transform().SetPosition({1, 0, 0});
    tween::NewSequence(s.e).Append(LinearX(s.e, 5, 0.5f)).Append(LinearX(s.e, 9, 0.5f)).SetLoops(-1);
    s.Step(0.75f);
    EXPECT_NEAR(s.Pos().x, 7, 1e-4f);
    s.Step(0.5f);
    EXPECT_NEAR(s.Pos().x, 3, 1e-4f);  // from 1 again, not from 9 or 5
}

// --- killing and completing ------------------------------------------------------------

TEST(Sequence, KillWithoutCompletingRunsNoCallbackAndStopsItsTweens) {
    Stage s;
    int calls = 0;
    auto move = LinearX(s.e, 10, 1);
    auto seq = tween::NewSequence(s.e)
                   .Append(move)
                   .InsertCallback(0.8f, [&] { ++calls; })
                   .OnComplete([&] { ++calls; });
    s.Step(0.5f);
    seq.Kill();
    EXPECT_FALSE(seq.IsActive());
    EXPECT_FALSE(move.IsActive());
    s.Step(1);
    EXPECT_NEAR(s.Pos().x, 5, 1e-4f);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(s.world.Tweens().Count(), 0u);
}

TEST(Sequence, CompleteRunsTheRemainingCallbacksInOrder) {
    Stage s;
    std::string log;
    auto seq = tween::NewSequence(s.e)
                   .InsertCallback(0.1f, [&] { log += "a"; })
                   .Append(LinearX(s.e, 10, 1))
                   .InsertCallback(0.6f, [&] { log += "b"; })
                   .AppendCallback([&] { log += "c"; })
                   .OnComplete([&] { log += "!"; });
    s.Step(0.3f);
    // Completing goes from 0.3 s straight to the end. "a" already ran at 0.1 s and is not run
    // twice; "b", "c" and the completion follow in time order.
    seq.Kill(true);
    EXPECT_EQ(log, "abc!");
    EXPECT_EQ(s.Pos().x, 10);
    EXPECT_TRUE(seq.IsComplete());
}

TEST(Sequence, ACallbackMayKillItsOwnSequence) {
    // The quick approach: its last callback may kill it; nothing after runs.
    Stage s;
    std::string log;
    // Declared first so that the callback can capture it by reference; by the time the callback
    // runs, the assignment below has filled it in.
    Sequence seq;
    seq = tween::NewSequence(s.e)
              .AppendInterval(0.9f)
              .AppendCallback([&] { log += "a"; seq.Kill(); })
              .AppendCallback([&] { log += "b"; })
              .OnComplete([&] { log += "!"; });
    // 60 frames are 1 s, past the 0.9 s where both callbacks sit. The kill in the first must stop
    // the second although both fall due in the same step.
    s.Frames(60);
    EXPECT_EQ(log, "a");
    EXPECT_FALSE(seq.IsComplete());
    EXPECT_EQ(s.world.Tweens().Count(), 0u);
}

TEST(Sequence, ACallbackMayCompleteItsOwnSequence) {
    Stage s;
    std::string log;
    Sequence seq;
    seq = tween::NewSequence(s.e)
              .AppendCallback([&] { log += "a"; seq.Complete(); })
              .AppendInterval(1)
              .AppendCallback([&] { log += "b"; })
              .OnComplete([&] { log += "!"; });
    // The step covers only 0.1 s of the 1 s, so "b" and the completion can come only from the
    // Complete call, and once each.
    s.Step(0.1f);
    EXPECT_EQ(log, "ab!");
    EXPECT_TRUE(seq.IsComplete());
}

TEST(Sequence, ATweenInASequenceObeysTheSequenceOnly) {
    Stage s;
    auto move = LinearX(s.e, 10, 0.5f);
    int completions = 0;
    move.OnComplete([&] { ++completions; });
    tween::NewSequence(s.e).Insert(0.5f, move);
    s.Step(0.5f);
    EXPECT_EQ(s.Pos().x, 0);  // not stepped on its own
    // Once inside a sequence the tween ignores its own Kill and Complete: it stays active and does
    // not jump to 10.
    move.Kill();
    move.Complete();
    EXPECT_TRUE(move.IsActive());
    s.Step(0.25f);
    EXPECT_NEAR(s.Pos().x, 5, 1e-4f);
    s.Step(0.25f);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(move.IsComplete());
}

TEST(Sequence, IsBuiltBeforeItsFirstStepOnly) {
    Stage s;
    auto seq = tween::NewSequence(s.e).AppendInterval(1);
    auto late = LinearX(s.e, 10, 1);
    // First step for both: from here on the sequence is closed to new items, and the tween can no
    // longer be put into one.
    s.Step(0.1f);
    seq.Append(late).AppendInterval(5).AppendCallback([] { FAIL(); });
    EXPECT_FLOAT_EQ(seq.Duration(), 1);
    // A tween that already stepped on its own cannot join one either.
    auto other = tween::NewSequence(s.e);
    other.Append(late);
    EXPECT_FLOAT_EQ(other.Duration(), 0);
    s.Step(2);
}

// --- ownership ----------------------------------------------------------------------

TEST(Sequence, DiesWithItsOwnerAndTakesItsTweensAlong) {
    Stage s;
    Entity& boss = *s.world.CreateEntity("boss");
    int calls = 0;
    auto move = LinearX(s.e, 10, 1);
    tween::NewSequence(boss).Append(move).AppendCallback([&] { ++calls; }).OnComplete([&] { ++calls; });
    s.Frames(10);
    s.world.Destroy(&boss);
    s.Frames(1);
    // Read after that frame, since the destroyed entity lasts until the frame's end and the move
    // may still take a step in it.
    const float x = s.Pos().x;
    EXPECT_FALSE(move.IsActive());
    s.Frames(120);
    EXPECT_EQ(s.Pos().x, x);
    EXPECT_EQ(calls, 0);
}

TEST(Sequence, GoesOnWhenANestedTweensTargetDies) {
    Stage s;
    Entity& ball = *s.world.CreateEntity("ball");
    bool called = false;
    auto seq = tween::NewSequence(s.e).Append(tween::MoveX(ball, 5, 0.3f)).AppendInterval(0.3f).AppendCallback([&] {
        called = true;
    });
    s.Frames(5);
    s.world.Destroy(&ball);
    s.Frames(60);
    EXPECT_TRUE(called);
    EXPECT_TRUE(seq.IsComplete());
}

TEST(Sequence, EmptyOneCompletesAtItsFirstStep) {
    Stage s;
    bool completed = false;
    tween::NewSequence(s.e).OnComplete([&] { completed = true; });
    s.world.SetTimeScale(0);
    // With time scale 0 frames go by but no time does, so even a sequence of length 0 does not
    // complete; the first frame at scale 1 ends it.
    s.Frames(3);
    EXPECT_FALSE(completed);
    s.world.SetTimeScale(1);
    s.Frames(1);
    EXPECT_TRUE(completed);
}
