// Our own copies into a software frame. A stretched picture that is not turned
// takes a quicker way (each row reads the same columns); it must pick the very
// pixels the general mapped copy picks, whatever the stretch, mirror, tint or cut.

#include "engine/render/SoftwareCopy.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/WorkerPool.h"
#include "engine/render/SdlTarget.h"

namespace {

constexpr int kW = 200, kH = 120;

// A software frame with our copies, with or without helper threads.
struct Frame {
    eng::SdlTarget t;

    explicit Frame(int helpers) {
        t.surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
        t.renderer = SDL_CreateSoftwareRenderer(t.surface);
        t.software = true;
        if (helpers > 0) t.pool = std::make_unique<eng::WorkerPool>(helpers);
    }
    // A backdrop of its own in every pixel, so what a copy leaves alone shows.
    void Fill() {
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                static_cast<Uint32*>(t.surface->pixels)[y * (t.surface->pitch / 4) + x] =
                    0xFF000000u | static_cast<Uint32>(x * 1237 + y * 7919);
    }
    std::vector<Uint32> Pixels() const {
        std::vector<Uint32> px(static_cast<size_t>(kW) * kH);
        for (int y = 0; y < kH; ++y)
            std::memcpy(px.data() + static_cast<size_t>(y) * kW,
                        static_cast<const Uint8*>(t.surface->pixels) + static_cast<ptrdiff_t>(y) * t.surface->pitch, kW * 4);
        return px;
    }
};

// A see-through picture of every alpha, clear and opaque pixels among them.
SDL_Texture* Picture(SDL_Renderer* r, int w, int h, unsigned seed) {
    SDL_Texture* tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    void* p = nullptr;
    int pitch = 0;
    SDL_LockTexture(tex, nullptr, &p, &pitch);
    std::mt19937 rng(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Uint32 a = rng() % 3 == 0 ? (rng() % 2) * 255 : rng() % 256;
            static_cast<Uint32*>(p)[y * (pitch / 4) + x] = (a << 24) | (rng() & 0xFFFFFFu);
        }
    SDL_UnlockTexture(tex);
    return tex;
}

}  // namespace

TEST(SoftwareCopy, StretchedPicturesPickThePixelsTheMappedCopyPicks) {
    struct Case {
        const char* name;
        float sx, sy, x, y;
        eng::Color tint;
    };
    const Case cases[] = {
        {"grown", 1.37f, 1.21f, 20.3f, 10.6f, {1, 1, 1, 1}},
        {"shrunk", 0.71f, 0.93f, 40, 30, {1, 1, 1, 1}},
        {"mirrored", -1.18f, 1.09f, 150.4f, 12, {1, 1, 1, 1}},
        {"upside down", 1.09f, -1.3f, 60, 110.2f, {1, 1, 1, 1}},
        {"tinted and faded", 1.13f, 0.88f, 30, 20, {0.9f, 0.4f, 0.7f, 0.6f}},
        {"cut by the frame's edges", 2.6f, 2.2f, -37.5f, -21.2f, {1, 1, 1, 1}},
        {"squashed to a column", 0.004f, 1.5f, 90.3f, 10, {1, 1, 1, 1}},
    };
    for (int helpers : {0, 3}) {
        Frame f(helpers);
        SDL_Texture* pic = Picture(f.t.renderer, 90, 64, 7);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (helpers ? ", with helpers" : ""));
            const eng::Affine stretch = eng::Affine::Translate({c.x, c.y}) * eng::Affine::Scale({c.sx, c.sy});
            // The same stretch with a shear too small to move a pixel: it takes the general way.
            eng::Affine sheared = stretch;
            sheared.c = 1e-9f;
            f.Fill();
            ASSERT_TRUE(eng::SoftwareCopyMapped(f.t, pic, stretch, c.tint));
            eng::FlushCopies(f.t);
            const std::vector<Uint32> quick = f.Pixels();
            f.Fill();
            ASSERT_TRUE(eng::SoftwareCopyMapped(f.t, pic, sheared, c.tint));
            eng::FlushCopies(f.t);
            const std::vector<Uint32> general = f.Pixels();
            int differ = 0, changed = 0;
            f.Fill();
            const std::vector<Uint32> backdrop = f.Pixels();
            for (size_t i = 0; i < quick.size(); ++i) differ += quick[i] != general[i], changed += quick[i] != backdrop[i];
            EXPECT_EQ(differ, 0);
            EXPECT_GT(changed, 0) << "nothing was copied";
        }
        SDL_DestroyTexture(pic);
    }
}
