// The picture filler against SDL's own software renderer: the same triangles
// on the same pixels must come out the same, replaced or blended, flat or
// shaded, in either winding, cut by the picture's edges.

#include "engine/render/TriangleRaster.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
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

// A fan filled row by row against its triangles one by one: the same pixels,
// in either winding, blended or not, closed or open, small enough that rim
// points meet on one pixel, or cut by the picture's edges; one whose triangles
// overlap is refused and left to the triangles.
TEST(TriangleRaster, FanFillsWhatItsTrianglesFill) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(0, 1);
    int compared = 0, refused = 0;
    for (int n = 0; n < 3000; ++n) {
        const bool blend = n % 2 == 0, reversed = n % 3 == 0, open = n % 5 == 0;
        const float cx = -20 + u(rng) * (kW + 40), cy = -20 + u(rng) * (kH + 40);
        const float rx = 0.3f + u(rng) * (n % 4 == 0 ? 3 : 60), ry = 0.3f + u(rng) * (n % 4 == 0 ? 3 : 60);
        const int segs = 3 + static_cast<int>(u(rng) * 40);
        const float sweep = open ? 30 + u(rng) * 300 : 360;
        const float start = u(rng) * 360;
        const uint8_t alpha = n % 7 == 0 ? 255 : static_cast<uint8_t>(1 + u(rng) * 254);
        auto at = [&](float x, float y) {
            return eng::TriangleRaster::Vertex{eng::TriangleRaster::Pixel(x), eng::TriangleRaster::Pixel(y), 200, 90, 30, alpha};
        };
        std::vector<eng::TriangleRaster::Vertex> rim;
        for (int i = 0; i <= (open ? segs : segs - 1); ++i) {
            const float a = (start + sweep * static_cast<float>(i) / static_cast<float>(segs)) * 3.14159265f / 180;
            rim.push_back(at(cx + rx * std::cos(a), cy + ry * std::sin(a)));
        }
        if (reversed) std::reverse(rim.begin(), rim.end());
        const eng::TriangleRaster::Vertex centre = at(cx, cy);

        std::vector<Uint32> fan(kW * kH), poly(kW * kH);
        for (size_t i = 0; i < fan.size(); ++i) fan[i] = poly[i] = 0x40000000u * (i % 4) + static_cast<Uint32>(i * 2654435761u % 0xFFFFFF);
        const std::vector<Uint32> before = poly;
        eng::TriangleRaster f(fan.data(), kW, kH, kW), p(poly.data(), kW, kH, kW);
        const size_t edges = open ? rim.size() - 1 : rim.size();
        for (size_t i = 0; i < edges; ++i) f.Fill(centre, rim[i], rim[(i + 1) % rim.size()], blend);
        if (!p.FillFan(centre, rim.data(), static_cast<int>(rim.size()), !open, blend)) {
            ++refused;
            EXPECT_EQ(poly, before) << "a refused polygon drew";
            continue;
        }
        ++compared;
        int differ = 0;
        for (size_t i = 0; i < fan.size(); ++i) differ += fan[i] != poly[i];
        ASSERT_EQ(differ, 0) << "fan " << n << ": " << rim.size() << " points about (" << cx << ", " << cy << ")";
    }
    EXPECT_GT(compared, 2500) << refused << " refused";

    // Turning both ways, and round twice: refused, nothing drawn.
    std::vector<Uint32> px(kW * kH, 0);
    eng::TriangleRaster r(px.data(), kW, kH, kW);
    const eng::TriangleRaster::Vertex mid{30, 30, 9, 9, 9, 255};
    const eng::TriangleRaster::Vertex back[] = {{50, 30, 9, 9, 9, 255}, {30, 50, 9, 9, 9, 255}, {50, 40, 9, 9, 9, 255}};
    const eng::TriangleRaster::Vertex twice[] = {{50, 30, 9, 9, 9, 255}, {30, 50, 9, 9, 9, 255}, {10, 30, 9, 9, 9, 255}, {30, 10, 9, 9, 9, 255},
                                                 {50, 30, 9, 9, 9, 255}, {30, 50, 9, 9, 9, 255}, {10, 30, 9, 9, 9, 255}, {30, 10, 9, 9, 9, 255}};
    EXPECT_FALSE(r.FillFan(mid, back, 3, false, false));
    EXPECT_FALSE(r.FillFan(mid, twice, 8, true, false));
    EXPECT_EQ(px, std::vector<Uint32>(px.size(), 0));
}
