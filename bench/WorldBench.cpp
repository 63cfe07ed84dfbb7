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
//
// EngineGrowth runs the same worlds side by side, a round of frames each in
// turn, so that a machine whose speed drifts from one minute to the next
// (a shared host) slows every size alike and the growth between sizes is
// still read true:
//
//   build/release/brawl_bench --benchmark_filter=EngineGrowth

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <ctime>
#include <memory>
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
    Clocks operator+(const Clocks& o) const { return {wall + o.wall, cpu + o.cpu}; }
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

// Worlds of 0, 100, 1,000 and 10,000 entities, 30,000 timed frames each,
// run in turns of 500 frames.
void BM_EngineGrowth(benchmark::State& state) {
    constexpr std::array<int, 4> kSizes{0, 100, 1000, 10000};
    constexpr int kFrames = 30000, kTurn = 500;
    std::array<std::unique_ptr<eng::World>, kSizes.size()> worlds;
    for (size_t i = 0; i < kSizes.size(); ++i) {
        worlds[i] = std::make_unique<eng::World>(1);
        Populate(*worlds[i], kSizes[i]);
    }
    std::array<Clocks, kSizes.size()> spent{};
    for (auto _ : state) {
        for (int done = 0; done < kFrames; done += kTurn)
            for (size_t i = 0; i < kSizes.size(); ++i) {
                const Clocks start = Now();
                for (int f = 0; f < kTurn; ++f) worlds[i]->Frame(kFrame);
                spent[i] = spent[i] + (Now() - start);
            }
    }
    const double runs = static_cast<double>(state.iterations());
    std::array<double, kSizes.size()> ns{};
    for (size_t i = 1; i < kSizes.size(); ++i) {
        const Clocks engine = spent[i] - spent[0];
        ns[i] = engine.wall * 1e9 / (runs * kSizes[i] * kFrames);
        state.counters["wall_ns_" + std::to_string(kSizes[i])] = ns[i];
        state.counters["cpu_ns_" + std::to_string(kSizes[i])] = engine.cpu * 1e9 / (runs * kSizes[i] * kFrames);
    }
    // Growth of the whole engine cost, 10 times the entities each step.
    state.counters["growth_100_1000"] = 10 * ns[2] / ns[1];
    state.counters["growth_1000_10000"] = 10 * ns[3] / ns[2];
}
BENCHMARK(BM_EngineGrowth)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_EngineFrame(benchmark::State& state) { EngineFrame(state); }
BENCHMARK(BM_EngineFrame)->Apply([](auto* b) { Sizes(b, 3000); });

void BM_EngineFrameLong(benchmark::State& state) { EngineFrame(state); }
BENCHMARK(BM_EngineFrameLong)->Apply([](auto* b) { Sizes(b, 30000); });

}  // namespace
