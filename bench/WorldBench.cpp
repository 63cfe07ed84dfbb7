// Cost of a frame per entity: every entity has a behaviour with trivial
// FixedUpdate and Update work, one routine waiting 0.01 s in a loop and one
// looping tween.

#include <benchmark/benchmark.h>

#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"

namespace {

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

void BM_WorldFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    eng::World world(1);
    for (int i = 0; i < n; ++i) world.CreateEntity("e" + std::to_string(i))->Add<Busy>();
    for (int i = 0; i < 10; ++i) world.Frame(1.0 / 60);  // everything started and running
    for (auto _ : state) world.Frame(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["ns_per_entity"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate |
                                                                             benchmark::Counter::kInvert);
}
BENCHMARK(BM_WorldFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
