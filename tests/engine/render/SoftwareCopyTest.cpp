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
        if (helpers > 0) t.StartHelpers(helpers);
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

// Tiles stretched while a zoom settles: parts of a picture, each onto whole
// output pixels side by side, cover their rectangles exactly (no seam, no
// spill) and read nothing from outside their part. A tinted straight copy is SDL's.
TEST(SoftwareCopy, StretchedPartsMeetWithoutSeamsAndReadOnlyTheirPart) {
    Frame f(3);
    SDL_Texture* tex = SDL_CreateTexture(f.t.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 64, 64);
    void* p = nullptr;
    int pitch = 0;
    SDL_LockTexture(tex, nullptr, &p, &pitch);
    // Each 16-pixel quarter of the picture a colour of its own, all opaque.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            static_cast<Uint32*>(p)[y * (pitch / 4) + x] = 0xFF000000u | static_cast<Uint32>((x / 16) * 0x40 + (y / 16) * 0x4000 + 0x100000);
    SDL_UnlockTexture(tex);
    for (bool blend : {false, true}) {
        SCOPED_TRACE(blend ? "blended" : "straight");
        f.Fill();
        const std::vector<Uint32> backdrop = f.Pixels();
        // The picture's 16-pixel parts onto 21 x 19 output pixels each, in a 4 x 4 grid from (7, 5).
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 4; ++i) {
                const SDL_Rect src{16 * i, 16 * j, 16, 16}, dst{7 + 21 * i, 5 + 19 * j, 21, 19};
                ASSERT_TRUE(eng::SoftwareCopyStretched(f.t, tex, src, dst, {1, 1, 1, 1}, blend));
            }
        eng::FlushCopies(f.t);
        const std::vector<Uint32> px = f.Pixels();
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const Uint32 at = px[static_cast<size_t>(y) * kW + x];
                const bool inside = x >= 7 && x < 7 + 84 && y >= 5 && y < 5 + 76;
                if (!inside) {
                    ASSERT_EQ(at, backdrop[static_cast<size_t>(y) * kW + x]) << x << "," << y << " outside";
                    continue;
                }
                const int i = (x - 7) / 21, j = (y - 5) / 19;  // its part, and so its colour
                ASSERT_EQ(at & 0xFFFFFFu, static_cast<Uint32>(i * 0x40 + j * 0x4000 + 0x100000)) << x << "," << y;
            }
    }
    EXPECT_FALSE(eng::SoftwareCopyStretched(f.t, tex, {0, 0, 16, 16}, {0, 0, 20, 20}, {1, 0.5f, 1, 1}, false));
    EXPECT_FALSE(eng::SoftwareCopyStretched(f.t, tex, {50, 0, 16, 16}, {0, 0, 20, 20}, {1, 1, 1, 1}, true))
        << "a part beyond the picture";
    SDL_DestroyTexture(tex);
}
