#include "engine/routine/Routine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// The condition stays with its awaiter: one awaited twice waits twice.
TEST(Routine, AWaitUntilAwaitedTwiceWaitsBothTimes) {
    struct Waiter : Behaviour {
        int gate = 0;
        int passed = 0;
        Routine Go() {
            eng::WaitUntil open([this] { return gate > passed; });
            co_await open;
            ++passed;
            co_await open;
            ++passed;
        }
    };
    World w;
    auto* s = w.CreateEntity("s")->Add<Waiter>();
    s->StartRoutine(s->Go());
    RunFrames(w, 3);
    EXPECT_EQ(s->passed, 0);
    s->gate = 1;
    RunFrames(w, 3);
    EXPECT_EQ(s->passed, 1);
    s->gate = 2;
    RunFrames(w, 1);
    EXPECT_EQ(s->passed, 2);
}

// A frame too big for the routine pool (large locals) comes from the heap and works the same.
TEST(Routine, ARoutineWithLargeLocalsRunsAndEnds) {
    struct Big : Behaviour {
        int sum = 0;
        bool done = false;
        Routine Go() {
            volatile char scratch[4096] = {};
            for (int i = 0; i < 3; ++i) {
                scratch[i * 1000] = static_cast<char>(i + 1);
                co_await NextFrame();
                sum += scratch[i * 1000];
            }
            done = true;
        }
    };
    World w;
    auto* b = w.CreateEntity("b")->Add<Big>();
    b->StartRoutine(b->Go());
    RunFrames(w, 4);
    EXPECT_EQ(b->sum, 6);
    EXPECT_TRUE(b->done);
    EXPECT_EQ(w.Routines().Count(), 0u);
}

// Routines that end, and wait conditions that start and stop routines, in
// the middle of one resume pass: each of the others still runs exactly when
// its own wait says, and only the ones stopped end.
TEST(Routine, EndingAndStartingDuringAPassLeavesTheOthersOnTime) {
    struct Mix : Behaviour {
        std::vector<std::string> log;
        eng::RoutineId victim;
        Routine Counted(std::string name, int runs, float wait) {
            for (int i = 0; i < runs; ++i) {
                log.push_back(name + std::to_string(world().Time().frameCount));
                co_await Seconds(wait);
            }
        }
        Routine Starter() {
            // Its condition starts one routine and stops another while the pass walks the list.
            co_await eng::WaitUntil([this] {
                if (world().Time().frameCount != 3) return false;
                StopRoutine(victim);
                StartRoutine(Counted("late", 2, 0));
                return true;
            });
            log.push_back("starter" + std::to_string(world().Time().frameCount));
        }
    };
    World w;
    auto* m = w.CreateEntity("m")->Add<Mix>();
    m->StartRoutine(m->Counted("short", 2, 0));   // frames 0 (start), 1, then ends
    m->StartRoutine(m->Starter());
    m->victim = m->StartRoutine(m->Counted("victim", 100, 0));
    m->StartRoutine(m->Counted("slow", 3, 0.05f));  // every third frame
    m->log.clear();
    RunFrames(w, 9);
    // A started routine runs at once, inside the condition that starts it.
    const std::vector<std::string> want = {
        "short1", "victim1", "victim2", "late3", "starter3", "slow3", "late4", "slow6",
    };
    EXPECT_EQ(m->log, want);
    EXPECT_EQ(w.Routines().Count(), 0u);
}
