// What sound costs at start: reading the descriptions, rendering every clip
// and both music tracks (as the game does, on a few threads), and the same
// work on one thread, piece by piece.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/audio/AudioLibrary.h"
#include "engine/audio/SoundLoader.h"
#include "engine/audio/SoundSynth.h"
#include "engine/content/AssetCatalog.h"
#include "engine/content/ContentFiles.h"

namespace {

const eng::ContentFiles& Files() { return eng::ContentFiles::Shipped(); }

const eng::SoundSet& Set() {
    static const eng::SoundSet set = eng::SoundLoader::ReadFolder(Files(), "sounds");
    return set;
}

// The whole start-up cost: read, check, render, fill the library.
void BM_LoadAllSounds(benchmark::State& state) {
    for (auto _ : state) {
        eng::AudioLibrary library;
        eng::AssetCatalog catalog;
        const auto stats = eng::SoundLoader::LoadFolder(Files(), "sounds", library, &catalog);
        benchmark::DoNotOptimize(library.Size());
        state.counters["audio_s"] = stats.audioSeconds;
    }
}
BENCHMARK(BM_LoadAllSounds)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadDescriptions(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(eng::SoundLoader::ReadFolder(Files(), "sounds").sounds.size());
}
BENCHMARK(BM_ReadDescriptions)->Unit(benchmark::kMillisecond);

// One thread: every sound effect.
void BM_RenderSoundsOneThread(benchmark::State& state) {
    for (auto _ : state) {
        eng::SoundSynth synth;
        for (const eng::SoundDesc& d : Set().sounds) {
            bool ready = true;  // clip layers need their sound first: the set lists those first or later
            for (const eng::SynthLayer& L : d.layers) ready &= L.wave != eng::SynthWave::Clip || synth.Rendered(L.clip);
            if (ready) benchmark::DoNotOptimize(synth.Render(d).size());
        }
    }
}
BENCHMARK(BM_RenderSoundsOneThread)->Unit(benchmark::kMillisecond);

// One thread: each music track.
void BM_RenderTrackOneThread(benchmark::State& state) {
    const eng::MusicTrack& track = Set().tracks.at(static_cast<size_t>(state.range(0)));
    state.SetLabel(track.name);
    const eng::SoundSynth synth;
    for (auto _ : state) benchmark::DoNotOptimize(synth.RenderTrack(track).size());
}
BENCHMARK(BM_RenderTrackOneThread)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
