// What the mixer costs while the game plays: one frame of sound (1/60 s at
// 22050 Hz) with a given number of voices sounding, limiter included.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/audio/Mixer.h"

namespace {

void BM_MixerFrame(benchmark::State& state) {
    eng::Mixer mixer(22050, 32);
    const eng::AudioClip clip = eng::AudioClip::FromPcm("loud", std::vector<int16_t>(22050 * 4, 12000), 22050);
    for (int i = 0; i < state.range(0); ++i) mixer.Play(clip, 1, true);
    std::vector<int16_t> out(368);
    for (auto _ : state) {
        mixer.Render(out.data(), out.size());
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_MixerFrame)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace
