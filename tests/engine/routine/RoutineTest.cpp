#include "engine/routine/Routine.h"

#include <gtest/gtest.h>

#include "engine/scene/World.h"

using eng::Behaviour;
using eng::NextFrame;
using eng::Routine;
using eng::Seconds;
using eng::World;

namespace {
constexpr double kFrame = 1.0 / 60.0;

// The game clock pattern: count at once, then once per second of game time.
class Clock : public Behaviour {
public:
    int ticks = 0;
    Routine Tick() {
        for (;;) {
            ++ticks;
            co_await Seconds(1);
        }
    }
    void Awake() override { StartRoutine(Tick()); }
};

class Recorder : public Behaviour {
public:
    std::vector<uint64_t> frames;  // frame of each resumption
    int finished = 0;
    Routine EveryZeroWait() {
        for (int i = 0; i < 5; ++i) {
            co_await Seconds(0);
            frames.push_back(world().Time().frameCount);
        }
        ++finished;
    }
    Routine Inner(int& out) {
        co_await Seconds(0.1f);
        out = 7;
        co_await NextFrame();
        out = 8;
    }
    int innerValue = 0;
    Routine Outer() {
        co_await Inner(innerValue);
        frames.push_back(world().Time().frameCount);
        ++finished;
    }
};

void RunFrames(World& w, int frames) {
    for (int i = 0; i < frames; ++i) w.Frame(kFrame);
}
}  // namespace

TEST(Routine, RunsAtOnceUpToItsFirstWait) {
    World w;
    auto* c = w.CreateEntity("DataCenter")->Add<Clock>();
    EXPECT_EQ(c->ticks, 1);  // before any frame
}

TEST(Routine, SecondsCountScaledGameTime) {
    World w;
    auto* c = w.CreateEntity("DataCenter")->Add<Clock>();
    RunFrames(w, 210);  // 3.5 s
    EXPECT_EQ(c->ticks, 4);
    w.SetTimeScale(0);
    RunFrames(w, 600);
    EXPECT_EQ(c->ticks, 4);
    w.SetTimeScale(1);
    RunFrames(w, 120);  // 5.5 s of game time
    EXPECT_EQ(c->ticks, 6);
}

TEST(Routine, ResumesAtMostOncePerFrame) {
    World w;
    auto* r = w.CreateEntity("r")->Add<Recorder>();
    r->StartRoutine(r->EveryZeroWait());
    EXPECT_TRUE(r->frames.empty());  // a zero wait still waits for the next frame
    RunFrames(w, 5);
    EXPECT_EQ(r->frames, (std::vector<uint64_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(r->finished, 1);
    EXPECT_EQ(w.Routines().Count(), 0u);
}

TEST(Routine, NestedRoutineRunsToItsEnd) {
    World w;
    auto* r = w.CreateEntity("r")->Add<Recorder>();
    r->StartRoutine(r->Outer());
    RunFrames(w, 6);  // 0.1 s
    EXPECT_EQ(r->innerValue, 7);
    EXPECT_EQ(r->finished, 0);
    RunFrames(w, 1);
    EXPECT_EQ(r->innerValue, 8);
    EXPECT_EQ(r->finished, 1);
}

TEST(Routine, EndsWithDeactivationAndDestruction) {
    World w;
    auto* a = w.CreateEntity("a")->Add<Clock>();
    auto* b = w.CreateEntity("b")->Add<Clock>();
    RunFrames(w, 61);
    EXPECT_EQ(a->ticks, 2);
    a->entity().SetActive(false);
    w.Destroy(&b->entity());
    RunFrames(w, 1);
    EXPECT_EQ(w.Routines().Count(), 0u);
    a->entity().SetActive(true);  // Awake does not run again: the routine stays ended
    RunFrames(w, 200);
    EXPECT_EQ(a->ticks, 2);
}

TEST(Routine, CanStopItselfWhileRunning) {
    struct SelfStopper : Behaviour {
        int steps = 0;
        Routine Go() {
            for (;;) {
                ++steps;
                if (steps == 3) entity().SetActive(false);
                co_await NextFrame();
            }
        }
    };
    World w;
    auto* s = w.CreateEntity("s")->Add<SelfStopper>();
    s->StartRoutine(s->Go());
    RunFrames(w, 10);
    EXPECT_EQ(s->steps, 3);
    EXPECT_EQ(w.Routines().Count(), 0u);
}

TEST(Routine, StopRoutineEndsOnlyThatOne) {
    World w;
    auto* r = w.CreateEntity("r")->Add<Recorder>();
    auto id = r->StartRoutine(r->EveryZeroWait());
    auto* c = r->entity().Add<Clock>();
    r->StopRoutine(id);
    RunFrames(w, 70);
    EXPECT_TRUE(r->frames.empty());
    EXPECT_EQ(c->ticks, 2);
}

TEST(Routine, WaitUntilChecksEachFrame) {
    struct Waiter : Behaviour {
        bool flag = false;
        bool done = false;
        Routine Go() {
            co_await eng::WaitUntil([this] { return flag; });
            done = true;
        }
    };
    World w;
    auto* s = w.CreateEntity("s")->Add<Waiter>();
    s->StartRoutine(s->Go());
    RunFrames(w, 5);
    EXPECT_FALSE(s->done);
    s->flag = true;
    RunFrames(w, 1);
    EXPECT_TRUE(s->done);
}
