// The software frame at 1280x720 with the game's own art: the street's
// scenery and a crowd of walking thugs, each a step apart in its clip, drawn
// by the off-screen renderer (every layer on, or the plain renderer). Counters:
// the 99th percentile and slowest frame, and the kept bytes after the run.
// Also the cost of making one picture (a fighter's pose, an effect, a tile)
// and of painting it alone.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/WorkerPool.h"
#include "engine/anim/Animator.h"
#include "engine/render/ArtBaker.h"
#include "engine/render/ArtLibrary.h"
#include "engine/render/ArtPainter.h"
#include "engine/render/Camera.h"
#include "engine/render/PictureLayer.h"
#include "engine/render/SceneryTiles.h"
#include "engine/render/SdlFonts.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SdlTarget.h"
#include "engine/render/Sprite.h"
#include "engine/render/StagePainter.h"
#include "engine/scene/World.h"

namespace {

// The street's four layers of scenery, the camera, and a crowd of `fighters` walking.
eng::Entity* BuildStreet(eng::World& world, int fighters) {
    for (const char* layer : {"street_sky", "street_far", "street_near", "street_ground"}) {
        auto* s = world.CreateEntity(layer)->Add<eng::Sprite>();
        s->image = layer;
    }
    world.Find("street_sky")->transform().SetPosition({0, 0, 100});
    world.Find("street_far")->transform().SetPosition({0, 0, 90});
    world.Find("street_near")->transform().SetPosition({0, 0, 80});
    world.Find("street_ground")->transform().SetPosition({0, 0, 70});
    eng::Entity* cam = world.CreateEntity("Main Camera");
    cam->Add<eng::Camera>()->orthographicSize = 9;
    cam->transform().SetPosition({6, -8.6f, -10});
    // Eight rows of eight across the view, nearer rows lower.
    for (int i = 0; i < fighters; ++i) {
        eng::Entity* e = world.CreateEntity("Thug" + std::to_string(i));
        auto* s = e->Add<eng::Sprite>();
        s->image = "Thug";
        s->flipX = i % 2 == 1;
        const float x = -8 + 28.0f * static_cast<float>(i % 8) / 7.0f, y = -10.5f - 0.5f * static_cast<float>((i / 8) % 8);
        e->transform().SetPosition({x + 0.3f * static_cast<float>(i / 64), y, y * 0.5f});
        auto* a = e->Add<eng::Animator>();
        a->SetController("Enemy");
        a->Play("walk");
    }
    // Each a few frames apart, so their poses turn at different frames.
    for (int f = 0; f < fighters; ++f) {
        world.Find("Thug" + std::to_string(f))->Get<eng::Animator>()->SetSpeed(1.0f + 0.01f * static_cast<float>(f % 16));
    }
    return cam;
}

struct Street {
    eng::World world{1};
    std::unique_ptr<eng::SdlRenderer> renderer;

    Street(int fighters, bool layered) {
        std::string error;
        renderer = eng::SdlRenderer::Offscreen(1280, 720, eng::ArtLibrary::Default(), error);
        if (!renderer) return;
        renderer->SetCaching(layered);
        BuildStreet(world, fighters);
    }
    void Frame() {
        world.Frame(1.0 / 60);
        renderer->Draw(world, {});
        renderer->Present();
    }
};

void BM_CrowdFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Street street(n, state.range(1) != 0);
    if (!street.renderer) {
        state.SkipWithError("no renderer");
        return;
    }
    for (int i = 0; i < 120; ++i) street.Frame();  // pictures of the walk cycle made
    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        street.Frame();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    // The slow frames matter more than the mean: pictures made as poses turn.
    std::sort(ms.begin(), ms.end());
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["max_ms"] = ms.back();
    const auto cache = street.renderer->Cache();
    state.counters["kept_MB"] = static_cast<double>(cache.bytes) / (1 << 20);
    state.counters["pictures"] = static_cast<double>(cache.pictures);
}
BENCHMARK(BM_CrowdFrame)
    ->ArgNames({"fighters", "layered"})
    ->Args({0, 1})
    ->Args({16, 1})
    ->Args({64, 1})
    ->Args({64, 0})
    ->Unit(benchmark::kMillisecond);

// Planning the street's tiles alone, a frame at a time, as the software frame
// does: which show, which of their cells nearer scenery hides, the copies of the
// rest, and the keys of the tiles the kept view holds. The view pans to and fro
// over a stretch whose tiles are made by then, so the planning is what is timed;
// with helper threads (tiles looked for before they are made together) or not.
void BM_SceneryPlan(benchmark::State& state) {
    eng::SdlTarget t;
    t.surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    t.renderer = t.surface ? SDL_CreateSoftwareRenderer(t.surface) : nullptr;
    if (!t.renderer) {
        state.SkipWithError("no renderer");
        return;
    }
    t.software = true;
    if (state.range(0) > 0) t.pool = std::make_unique<eng::WorkerPool>(static_cast<int>(state.range(0)));
    t.view = {0, 0, 1280, 720};
    t.viewPixels = {0, 0, 1280, 720};
    eng::PictureLayer pictures(t);
    eng::SceneryTiles tiles(t, pictures);
    eng::World world{1};
    eng::Entity* cam = BuildStreet(world, 0);
    eng::StagePainter painter(eng::ArtLibrary::Default());
    // Two pixels a frame (40 a unit), 32 frames one way and back.
    std::vector<eng::DrawCommands> frames(64);
    for (size_t k = 0; k < frames.size(); ++k) {
        const float step = static_cast<float>(k < 32 ? k : 64 - k);
        cam->transform().SetPosition({6 + step / 20, -8.6f, -10});
        frames[k].Clip(t.view);
        painter.Paint(world, *cam->Get<eng::Camera>(), t.view, frames[k]);
    }
    const std::vector<char> kept(frames[0].Arts().size(), 1);
    std::vector<std::string> keys;
    size_t k = 0;
    auto plan = [&] {
        ++t.frame;
        pictures.BeginFrame();
        tiles.Place(frames[k], true);
        tiles.Plan(frames[k], kept, keys);
        pictures.EndFrame(0);
        k = (k + 1) % frames.size();
    };
    for (size_t i = 0; i < 2 * frames.size(); ++i) plan();  // its tiles made
    const uint64_t made = pictures.made;
    for (auto _ : state) plan();
    state.counters["tiles"] = static_cast<double>(keys.size());
    state.counters["made"] = static_cast<double>(pictures.made - made);
}
BENCHMARK(BM_SceneryPlan)->ArgName("helpers")->Arg(0)->Arg(3)->Unit(benchmark::kMicrosecond);

// Pictures made as the renderer makes them: the art painted into commands and
// baked into an ARGB picture. One run is a fighter's walk cycle, a see-through
// effect over its timeline, a row of street tiles, or the effect as big as the
// game shows it (some 120k pixels); with helper threads filling bands or not.
constexpr const char* kArt[] = {"Thug", "封印", "street_near", "封印"};
constexpr float kScale[] = {36, 36, 36, 144};
constexpr int kFrames = 9, kTile = 128;

bool IsTileRow(int art) { return art == 2; }
int FramesOf(int art) { return IsTileRow(art) ? 40 : kFrames; }

// Paints art `art` at step `frame` of its run into `cmds` afresh, and moves `frame` on.
void PaintNext(const eng::ArtEntry& entry, int art, int& frame, eng::DrawCommands& cmds) {
    cmds.Clear();
    eng::ArtDrawState st;
    eng::ArtBounds cull;
    const float scale = kScale[art];
    if (IsTileRow(art)) {
        // A row of tiles through the shop fronts, as the camera passes.
        st.transform = eng::Affine::Translate({-static_cast<float>((10 + frame) * kTile), static_cast<float>(kTile)}) *
                       eng::Affine::Scale({scale, -scale});
        cull.Add({-2, -2});
        cull.Add({kTile + 2.0f, kTile + 2.0f});
        st.cull = &cull;
    } else {
        st.transform = eng::Affine::Scale({scale, -scale});
        st.pose = 2;
        st.poseTime = static_cast<float>(frame % kFrames) / kFrames;
        st.timeline = st.poseTime;
    }
    eng::ArtPainter(cmds).Draw(entry, st);
    frame = (frame + 1) % FramesOf(art);
}

const eng::ArtEntry* ArtFor(benchmark::State& state) {
    const eng::ArtEntry* entry = eng::ArtLibrary::Default().Find(kArt[state.range(0)]).entry;
    if (!entry) state.SkipWithError("no such art");
    return entry;
}

void BM_PictureMade(benchmark::State& state) {
    const eng::ArtEntry* entry = ArtFor(state);
    if (!entry) return;
    eng::SdlFonts fonts;
    eng::ArtBaker baker(fonts);
    eng::WorkerPool pool(static_cast<int>(state.range(1)));
    baker.SetPool(&pool);
    eng::DrawCommands cmds;
    const int art = static_cast<int>(state.range(0));
    int frame = 0;
    int64_t pixels = 0;
    for (auto _ : state) {
        PaintNext(*entry, art, frame, cmds);
        eng::PixelRect area{0, 0, kTile, kTile};
        if (!IsTileRow(art)) {
            const eng::ArtBounds b = baker.Bounds(cmds);
            area = {static_cast<int>(std::floor(b.min.x)) - 1, static_cast<int>(std::floor(b.min.y)) - 1,
                    static_cast<int>(std::ceil(b.max.x - b.min.x)) + 3, static_cast<int>(std::ceil(b.max.y - b.min.y)) + 3};
        }
        eng::ArtBaker::Picture pic = baker.Bake(cmds, area);
        if (pic.surface) SDL_FreeSurface(pic.surface);
        pixels += static_cast<int64_t>(area.w) * area.h;
    }
    state.counters["pixels"] = benchmark::Counter(static_cast<double>(pixels), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PictureMade)->ArgNames({"art", "helpers"})->ArgsProduct({{0, 1, 2, 3}, {0, 3}})->Unit(benchmark::kMicrosecond);

// The painting alone, the same runs: art to triangles, nothing baked.
void BM_ArtPainted(benchmark::State& state) {
    const eng::ArtEntry* entry = ArtFor(state);
    if (!entry) return;
    eng::DrawCommands cmds;
    const int art = static_cast<int>(state.range(0));
    int frame = 0;
    int64_t triangles = 0;
    for (auto _ : state) {
        PaintNext(*entry, art, frame, cmds);
        triangles += static_cast<int64_t>(cmds.mesh.TriangleCount());
    }
    state.counters["triangles"] = benchmark::Counter(static_cast<double>(triangles), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ArtPainted)->ArgName("art")->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace
