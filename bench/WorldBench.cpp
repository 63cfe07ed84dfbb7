// What the engine costs per entity and frame, measured the way we compare
// engines: N entities (0, 100, 1,000, 10,000), each with one behaviour doing
// trivial FixedUpdate and Update work, one routine waiting 0.01 s in a loop
// and one looping tween; 60 warm-up frames, then the timed frames (3,000, or
// 30,000 for the long runs). An empty world run the same way is subtracted,
// so the counters are the engine's cost per entity-frame, by the wall clock
// and by CPU time.
//
//   build/release/brawl_bench --benchmark_filter=EngineFrame/
//   build/release/brawl_bench --benchmark_filter=EngineFrameLong

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <string>

#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"

namespace {

constexpr int kWarmUpFrames = 60;
constexpr double kFrame = 1.0 / 60;

class Busy : public eng::Behaviour {
public:
    float acc = 0;
    int resumes = 0;
    void FixedUpdate() override { acc += 0.5f; }
    void Update() override { acc *= 0.99f; }
    eng::Routine Tick() {
        for (;;) {
            ++resumes;
            co_await eng::Seconds(0.01f);
        }
    }
    void Start() override {
        StartRoutine(Tick());
        eng::tween::MoveX(entity(), 10.0f, 1.0f).SetLoops(-1, eng::LoopType::Yoyo);
    }
};

struct Clocks {
    double wall = 0, cpu = 0;  // seconds
    Clocks operator-(const Clocks& o) const { return {wall - o.wall, cpu - o.cpu}; }
};

Clocks Now() {
    timespec cpu{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    const auto wall = std::chrono::steady_clock::now().time_since_epoch();
    return {std::chrono::duration<double>(wall).count(), static_cast<double>(cpu.tv_sec) + cpu.tv_nsec * 1e-9};
}

void Populate(eng::World& world, int n) {
    for (int i = 0; i < n; ++i) world.CreateEntity("e" + std::to_string(i))->Add<Busy>();
    for (int i = 0; i < kWarmUpFrames; ++i) world.Frame(kFrame);  // everything started and running
}

Clocks EmptyWorld(int frames) {
    eng::World world(1);
    Populate(world, 0);
    const Clocks start = Now();
    for (int i = 0; i < frames; ++i) world.Frame(kFrame);
    return Now() - start;
}

// Args: entities, timed frames (one frame an iteration).
void EngineFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const int frames = static_cast<int>(state.range(1));
    const Clocks empty = EmptyWorld(frames);
    eng::World world(1);
    Populate(world, n);
    const Clocks start = Now();
    for (auto _ : state) world.Frame(kFrame);
    const Clocks spent = Now() - start;
    const Clocks engine = spent - empty;
    state.counters["engine_wall_ms"] = engine.wall * 1e3;
    state.counters["engine_cpu_ms"] = engine.cpu * 1e3;
    if (n > 0) {
        const double entityFrames = static_cast<double>(n) * frames;
        state.counters["wall_ns_per_entity_frame"] = engine.wall * 1e9 / entityFrames;
        state.counters["cpu_ns_per_entity_frame"] = engine.cpu * 1e9 / entityFrames;
    }
}

void Sizes(benchmark::internal::Benchmark* b, int frames) {
    for (int n : {0, 100, 1000, 10000}) b->Args({n, frames});
    b->Iterations(frames)->Unit(benchmark::kMicrosecond);
}

void BM_EngineFrame(benchmark::State& state) { EngineFrame(state); }
BENCHMARK(BM_EngineFrame)->Apply([](auto* b) { Sizes(b, 3000); });

void BM_EngineFrameLong(benchmark::State& state) { EngineFrame(state); }
BENCHMARK(BM_EngineFrameLong)->Apply([](auto* b) { Sizes(b, 30000); });

}  // namespace
