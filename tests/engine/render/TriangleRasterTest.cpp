// The picture filler against SDL's own software renderer: the same triangles
// on the same pixels must come out the same, replaced or blended, flat or
// shaded, in either winding, cut by the picture's edges.

#include "engine/render/TriangleRaster.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <climits>
#include <cmath>
#include <ostream>
#include <random>
#include <vector>

namespace {

constexpr int kW = 96, kH = 80;

struct Case {
    const char* name;
    bool blend;
    bool shaded;
    int reach;  // how far vertices may go beyond the picture, pixels
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class TriangleRasterAgainstSdl : public ::testing::TestWithParam<Case> {};

}  // namespace

TEST_P(TriangleRasterAgainstSdl, FillsThePixelsSdlFills) {
    const Case& c = GetParam();
    std::mt19937 rng(7);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    SDL_Surface* sdl = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(sdl);
    ASSERT_NE(r, nullptr) << SDL_GetError();
    SDL_SetRenderDrawBlendMode(r, c.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    // A background that is partly see-through already, as a picture is while it is drawn.
    auto* px = static_cast<Uint32*>(sdl->pixels);
    for (int i = 0; i < kW * kH; ++i) px[i] = static_cast<Uint32>(pick(0, 0x7fffffff)) * 2u + static_cast<Uint32>(pick(0, 1));
    std::vector<Uint32> mine(px, px + kW * kH);
    eng::TriangleRaster raster(mine.data(), kW, kH, kW);

    for (int t = 0; t < 400; ++t) {
        eng::TriangleRaster::Vertex v[3];
        SDL_Vertex s[3];
        const Uint8 r0 = static_cast<Uint8>(pick(0, 255)), g0 = static_cast<Uint8>(pick(0, 255));
        const Uint8 b0 = static_cast<Uint8>(pick(0, 255)), a0 = static_cast<Uint8>(c.blend ? pick(0, 255) : 255);
        for (int k = 0; k < 3; ++k) {
            v[k].x = pick(-c.reach, kW + c.reach), v[k].y = pick(-c.reach, kH + c.reach);
            if (t % 5 == 0 && k == 2) v[k].y = v[0].y;  // flat tops and bottoms, where the tie rule matters
            v[k].r = c.shaded ? static_cast<Uint8>(pick(0, 255)) : r0;
            v[k].g = c.shaded ? static_cast<Uint8>(pick(0, 255)) : g0;
            v[k].b = c.shaded ? static_cast<Uint8>(pick(0, 255)) : b0;
            v[k].a = c.shaded && c.blend ? static_cast<Uint8>(pick(0, 255)) : a0;
            s[k].position = {static_cast<float>(v[k].x), static_cast<float>(v[k].y)};
            s[k].color = {v[k].r, v[k].g, v[k].b, v[k].a};
            s[k].tex_coord = {0, 0};
        }
        SDL_RenderGeometry(r, nullptr, s, 3, nullptr, 0);
        raster.Fill(v[0], v[1], v[2], c.blend);
    }
    SDL_RenderFlush(r);
    int differ = 0, first = -1;
    for (int i = 0; i < kW * kH; ++i)
        if (px[i] != mine[i]) {
            if (first < 0) first = i;
            ++differ;
        }
    EXPECT_EQ(differ, 0) << "first at (" << first % kW << ", " << first / kW << "): SDL " << std::hex
                         << (first >= 0 ? px[first] : 0) << ", ours " << (first >= 0 ? mine[static_cast<size_t>(first)] : 0);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(sdl);
}

INSTANTIATE_TEST_SUITE_P(TriangleRaster, TriangleRasterAgainstSdl,
                         ::testing::Values(Case{"Flat", false, false, 0}, Case{"Shaded", false, true, 0},
                                           Case{"BlendedFlat", true, false, 0}, Case{"BlendedShaded", true, true, 0},
                                           Case{"CutByTheEdges", false, true, 40}, Case{"BlendedCutByTheEdges", true, false, 40}),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

// Content can zoom a camera to nothing or scale art without bound: vertices far
// beyond the picture, or not numbers at all, still fill defined pixels.
TEST(TriangleRaster, FarVerticesFillThePictureWithoutOverflow) {
    constexpr int kFar = 1 << 30;
    const struct {
        const char* name;
        int x0, y0, x1, y1, x2, y2;
    } cases[] = {
        {"BeyondTheReach", -kFar, -10, kFar, -10, 0, kFar},
        {"AtTheIntLimits", INT_MIN, -10, INT_MAX, -10, 0, INT_MAX},
        {"Millions", -3'000'000, -5, 3'000'000, -5, 40, 9'000'000},
    };
    for (const auto& c : cases) {
        std::vector<Uint32> px(kW * kH, 0);
        eng::TriangleRaster raster(px.data(), kW, kH, kW);
        // Shaded, so the weights' products are taken too.
        raster.Fill({c.x0, c.y0, 255, 0, 0, 255}, {c.x1, c.y1, 0, 255, 0, 255}, {c.x2, c.y2, 0, 0, 255, 255}, false);
        int covered = 0;
        for (Uint32 p : px) covered += (p >> 24) == 255;
        EXPECT_EQ(covered, kW * kH) << c.name;
    }
}

TEST(TriangleRaster, PositionsComeWithinReach) {
    constexpr int R = eng::TriangleRaster::kReach;
    const struct {
        float in;
        int pixel;
    } cases[] = {{2.5f, 2}, {-3.5f, -4}, {1e30f, R}, {-1e30f, -R}, {INFINITY, R}, {-INFINITY, -R}, {NAN, 0}};
    for (const auto& c : cases) EXPECT_EQ(eng::TriangleRaster::Pixel(c.in), c.pixel) << c.in;
}
