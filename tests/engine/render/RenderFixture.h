#pragma once
// A small stage for the off-screen renderer: art and an animator controller
// of the test's own, a camera, sprites put by name, and frames read back as
// pixels, drawn from kept pictures or tessellated afresh, to compare.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorLibrary.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/render/ArtLibrary.h"
#include "engine/render/Camera.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiSystem.h"

namespace rendertest {

// A waving figure with a hat to wear, a glow that grows and fades over its
// life, and two long layers of scenery: a sky, and a street in front of it
// that covers the whole view (opaque, with see-through stripes and a sign),
// an awning to see through and a rail that hides what lies behind it.
inline const char* kArt = R"({ "images": {
  "Man": { "rig": {
    "bones": [
      { "name": "hip" },
      { "name": "body", "parent": "hip", "shapes": [ { "type": "rect", "min": [-0.3, 0], "max": [0.3, 1.5], "fill": "#3060c0" } ] },
      { "name": "arm", "parent": "body", "at": [0.2, 1.4],
        "shapes": [ { "type": "capsule", "from": [0, 0], "to": [0, -1.1], "radius": 0.13, "fill": "#e0a080" } ] },
      { "name": "head", "parent": "body", "at": [0, 1.5],
        "shapes": [ { "type": "circle", "center": [0, 0.35], "radius": 0.35, "fill": "#e0a080" } ] } ],
    "poses": {
      "stand": { "keys": [ { "arm": 10 } ] },
      "wave": { "base": "stand", "cycle": true, "keys": [ { "t": 0 }, { "t": 0.5, "arm": 160 } ] } } } },
  "Hat": { "attach": { "head": [ { "type": "rect", "min": [-0.4, 0.6], "max": [0.4, 0.8], "fill": "#ffffff" } ] } },
  "Glow": { "duration": 1, "shapes": [ { "type": "circle", "center": [0, 0], "radius": 1,
    "fill": { "from": "#ffee88", "to": "#ff880000", "dir": "radial" },
    "anim": { "t": [0, 1], "scale": [0.3, 1.2], "alpha": [1, 0.3] } } ] },
  "Sky": { "shapes": [ { "type": "rect", "min": [-40, -8], "max": [40, 8], "fill": { "from": "#203060", "to": "#8090c0", "dir": "up" } } ] },
  "Street": { "shapes": [
    { "type": "rect", "min": [-40, -8], "max": [40, 8], "fill": { "from": "#404850", "to": "#707880", "dir": "down" } },
    { "type": "repeat", "count": 40, "step": [2, 0], "at": [-39, -2.6],
      "shapes": [ { "type": "rect", "min": [0, 0], "max": [1, 0.25], "fill": "#f0f0e0", "alpha": 0.6 } ] },
    { "type": "rect", "min": [-3, 1], "max": [3, 2.5], "fill": "#1e2a44", "radius": 0.3 },
    { "type": "text", "text": "MAIN ST", "at": [0, 1.75], "height": 1, "color": "#ffd24a" } ] },
  "Awning": { "shapes": [ { "type": "rect", "min": [-40, 2], "max": [40, 3], "fill": "#d84040", "alpha": 0.7 } ] },
  "Rail": { "shapes": [ { "type": "rect", "min": [-40, -4.6], "max": [40, -3.4], "fill": "#806040" } ] }
} })";

// Waving loops over one second; standing holds.
inline const char* kController = R"({ "name": "Waver", "default": "wave",
  "states": [ { "name": "wave", "length": 1.0, "loop": true }, { "name": "stand", "length": 1.0, "loop": true } ] })";

/// A frame read back: one ARGB word per pixel.
struct Frame {
    int w = 0, h = 0;
    std::vector<Uint32> px;
    Uint32 At(int x, int y) const { return px[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)]; }
};

/// How far apart two frames are.
struct Difference {
    double share = 0;   ///< of the pixels whose channels differ by more than a shade (24 of 255)
    int most = 0;       ///< the largest channel difference
    long any = 0;       ///< pixels that differ at all
};

inline int Channel(Uint32 p, int shift) { return static_cast<int>((p >> shift) & 255); }

inline Difference Compare(const Frame& a, const Frame& b) {
    Difference d;
    long big = 0;
    for (size_t i = 0; i < a.px.size() && i < b.px.size(); ++i) {
        int m = 0;
        for (int s : {0, 8, 16}) m = std::max(m, std::abs(Channel(a.px[i], s) - Channel(b.px[i], s)));
        d.most = std::max(d.most, m);
        if (m > 0) ++d.any;
        if (m > 24) ++big;
    }
    d.share = a.px.empty() ? 1.0 : static_cast<double>(big) / static_cast<double>(a.px.size());
    return d;
}

/// Distinct colours on a coarse grid of the frame (a blank frame has one).
inline size_t Colours(const Frame& f) {
    std::vector<Uint32> seen;
    for (int y = 0; y < f.h; y += 6)
        for (int x = 0; x < f.w; x += 6) seen.push_back(f.At(x, y));
    std::sort(seen.begin(), seen.end());
    return static_cast<size_t>(std::unique(seen.begin(), seen.end()) - seen.begin());
}

/// Whether two frames differ inside a rectangle (any channel by more than a shade).
inline bool DiffersIn(const Frame& a, const Frame& b, int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            for (int s : {0, 8, 16})
                if (std::abs(Channel(a.At(x, y), s) - Channel(b.At(x, y), s)) > 24) return true;
    return false;
}

class RenderFixture : public ::testing::Test {
public:
    static constexpr int kWidth = 640, kHeight = 360;
    static constexpr double kStep = 1.0 / 60.0;

    eng::ArtLibrary art;
    eng::AnimatorLibrary animators;
    eng::World world{1};
    eng::UiSystem ui{world};
    std::unique_ptr<eng::SdlRenderer> renderer;
    eng::Camera* camera = nullptr;
    std::filesystem::path shot = std::filesystem::temp_directory_path() /
                                 ("brawl-cache-" + std::to_string(::getpid()) + ".png");

    void SetUp() override {
        art.LoadText(kArt, "test.json");
        animators.LoadText(kController, "Waver.json", "Waver");
        world.Animators().SetLibrary(&animators);
        std::string error;
        renderer = eng::SdlRenderer::Offscreen(kWidth, kHeight, art, error);
        ASSERT_TRUE(renderer) << error;
        // 5 units up and down: 36 pixels per unit, the origin at the centre.
        camera = world.CreateEntity("Main Camera")->Add<eng::Camera>();
        camera->orthographicSize = 5;
    }
    void TearDown() override { std::filesystem::remove(shot); }

    eng::Sprite* Put(const char* image, eng::Vec3 at, eng::Color c = {1, 1, 1, 1}) {
        auto* s = world.CreateEntity(image)->Add<eng::Sprite>();
        s->image = image;
        s->color = c;
        s->entity().transform().SetPosition(at);
        return s;
    }
    eng::Animator* Waving(eng::Sprite* s) {
        auto* a = s->entity().Add<eng::Animator>();
        EXPECT_TRUE(a->SetController("Waver"));
        return a;
    }
    /// A health bar widget with its corner at `at` (reference pixels).
    eng::Slider* HealthBar(eng::Vec2 at = {24, 24}) {
        eng::Entity* e = world.CreateEntity("HealthBar");
        auto* rt = e->Add<eng::RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->pivot = {0, 0};
        rt->anchoredPosition = at;
        rt->size = {380, 26};
        auto* s = e->Add<eng::Slider>();
        s->fillColor = {0.2f, 0.85f, 0.3f, 1};
        s->SetValue(0.7f);
        return s;
    }
    /// Every kind of work at once: scenery behind and in front (tiles, some see-through),
    /// a waving figure, a tinted, faded glow and a widget.
    eng::Slider* BusyStreet() {
        Put("Sky", {0, 0, 10});
        Put("Street", {0, 0, 5});
        Put("Awning", {0, 0, 4});
        Waving(Put("Man", {1, -1, 0}));
        Put("Glow", {-2, 1, 0}, {0.4f, 0.8f, 1, 0.8f})->SetFloat("_Fade", 0.5f);
        return HealthBar();
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) world.Frame(kStep);
    }

    /// The frame as drawn now (from pictures, or tessellated when `cached` is false).
    Frame Draw(bool cached = true, bool withUi = false) {
        renderer->SetCaching(cached);
        return DrawWith(*renderer, withUi);
    }
    /// The frame as `r` draws it now, read back through a screenshot.
    Frame DrawWith(eng::SdlRenderer& r, bool withUi = false) {
        eng::FrameInfo info;
        if (withUi) info.ui = &ui;
        r.Draw(world, info);
        std::string error;
        EXPECT_TRUE(r.SaveScreenshot(shot.string(), error)) << error;
        Frame f;
        SDL_Surface* s = IMG_Load(shot.string().c_str());
        if (!s) return f;
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        f.w = argb->w, f.h = argb->h;
        for (int y = 0; y < f.h; ++y)
            for (int x = 0; x < f.w; ++x) f.px.push_back(static_cast<const Uint32*>(argb->pixels)[y * (argb->pitch / 4) + x]);
        SDL_FreeSurface(argb);
        return f;
    }
    /// Drawn from pictures and tessellated, compared; caching is on again after.
    /// Pictures are made in the first frame, copied in the second; still
    /// scenery is kept whole after it and copied so in the fourth: the worse
    /// of those two is told, and `kept` (if given) receives the last.
    Difference CachedAgainstFresh(bool withUi = false, Frame* kept = nullptr) {
        const Frame fresh = Draw(false, withUi);
        Draw(true, withUi);
        const Frame copied = Draw(true, withUi);
        Draw(true, withUi);
        const Frame backdrop = Draw(true, withUi);
        if (kept) *kept = backdrop;
        const Difference a = Compare(copied, fresh), b = Compare(backdrop, fresh);
        return a.share >= b.share ? a : b;
    }
};

}  // namespace rendertest
