// Pictures drawn off the frame: straight alpha (as blending onto the frame
// needs), which cells came out wholly covered or wholly clear, and the same
// pixels however many threads fill them.

#include "engine/render/ArtBaker.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <random>
#include <vector>

#include "engine/core/WorkerPool.h"

#include "engine/render/MeshBuilder.h"
#include "engine/render/SdlFonts.h"

TEST(ArtBaker, PictureHasStraightAlphaAndTellsItsCells) {
    // C is the side of a cell in pixels, W the number of cells in a row of the bit masks.
    constexpr int C = eng::ArtBaker::kCell, W = eng::ArtBaker::kCellsAcross;
    // Two cells across of opaque red, two of half-clear blue, two of nothing; two cells high.
    eng::DrawCommands cmds;
    eng::MeshBuilder mb(cmds.mesh);
    mb.RoundedRect({0, 0}, {2 * C, 2 * C}, 0, eng::Paint::Solid({1, 0, 0, 1}));
    mb.RoundedRect({2 * C, 0}, {4 * C, 2 * C}, 0, eng::Paint::Solid({0, 0, 1, 0.5f}));
    eng::SdlFonts fonts;
    eng::ArtBaker baker(fonts);
    const eng::ArtBounds b = baker.Bounds(cmds);
    // Bounds reach to the end of the blue, not to the width baked below.
    EXPECT_FLOAT_EQ(b.max.x, 4 * C);

    // The area is given as x, y, width and height. It is 2 cells wider than the drawing, so the
    // last two columns stay clear.
    eng::ArtBaker::Picture pic = baker.Bake(cmds, {0, 0, 6 * C, 2 * C});
    ASSERT_NE(pic.surface, nullptr);
    EXPECT_FALSE(pic.opaque);
    EXPECT_FALSE(pic.empty);
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 6; ++col) {
            // Cells are numbered row by row, W to a row even if the picture is narrower: row 1,
            // column 2 is bit W + 2.
            const uint64_t bit = 1ull << (row * W + col);
            // Columns 0 and 1 are opaque, 4 and 5 empty; the half-clear columns 2 and 3 must be in
            // neither mask.
            EXPECT_EQ((pic.opaqueCells & bit) != 0, col < 2) << row << "," << col;
            EXPECT_EQ((pic.emptyCells & bit) != 0, col >= 4) << row << "," << col;
        }
    // Half-covered blue keeps its full colour; its alpha says how much covers.
    const Uint32 p = static_cast<const Uint32*>(pic.surface->pixels)[5 * (pic.surface->pitch / 4) + 3 * C];
    // Pixels are ARGB with alpha in the top byte and blue in the lowest. Half of 255 is 127.5,
    // hence 128 with a little room; premultiplied blue would also read about 128 where straight
    // blue stays near 255.
    EXPECT_NEAR(static_cast<int>(p >> 24), 128, 2);
    EXPECT_GE(static_cast<int>(p & 255), 250);
    EXPECT_EQ((p >> 16) & 255, 0u);
    // The caller owns the surface of a picture and has to free it.
    SDL_FreeSurface(pic.surface);

    // This area starts at cell 8, past the end of the drawing at cell 4, so there is no surface
    // and nothing to free.
    eng::ArtBaker::Picture none = baker.Bake(cmds, {8 * C, 0, C, C});
    EXPECT_TRUE(none.empty);
    EXPECT_EQ(none.surface, nullptr);
}

TEST(ArtBaker, EveryAlphaTurnsBackToTheColourDivisionGives) {
    // One pixel-wide strip per alpha, each a colour of its own: the straight colour
    // must be the premultiplied one times 255 over alpha, rounded, exactly.
    eng::DrawCommands cmds;
    eng::MeshBuilder mb(cmds.mesh);
    // Strip a covers pixel column a, so column index and intended alpha agree. Column 0 is left
    // clear, and the last strip ends at 256, within the width of 257.
    for (int a = 1; a < 256; ++a) {
        const float f = static_cast<float>(a) / 255.0f;
        // Red cycles through seven levels while green and blue fall at different rates, so swapped
        // channels or a wrong division would show.
        const eng::Color c{static_cast<float>(a % 7) / 6.0f, static_cast<float>(255 - a) / 255.0f, 1.0f - f * 0.5f, f};
        mb.RoundedRect({static_cast<float>(a), 0}, {static_cast<float>(a + 1), 2}, 0, eng::Paint::Solid(c));
    }
    eng::SdlFonts fonts;
    eng::ArtBaker baker(fonts);
    // Premultiplied as the blend onto clear leaves it, before the baker turns it back.
    SDL_Surface* raw = SDL_CreateRGBSurfaceWithFormat(0, 257, 2, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(raw, nullptr);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(raw);
    ASSERT_NE(r, nullptr);
    // The surface has to start wholly clear: blending onto it then leaves each colour multiplied
    // by its alpha, which is the input the expected values are worked out from.
    SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
    SDL_RenderClear(r);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    std::vector<SDL_Vertex> verts;
    eng::ArtBaker::ToSdl(cmds.mesh, {0, 0}, verts);
    eng::ArtBaker::FillTriangles(r, verts, cmds.mesh.indices, 0, cmds.mesh.indices.size(), true);
    // SDL may hold draw calls back in a batch; without the flush the pixels could be read before
    // they are written.
    SDL_RenderFlush(r);

    eng::ArtBaker::Picture pic = baker.Bake(cmds, {0, 0, 257, 2});
    ASSERT_NE(pic.surface, nullptr);
    int wrong = 0;
    for (int x = 1; x < 256; ++x) {
        // Only the first row is read, so x alone is the index and the pitch does not matter.
        const Uint32 pm = static_cast<const Uint32*>(raw->pixels)[x];
        const Uint32 got = static_cast<const Uint32*>(pic.surface->pixels)[x];
        const Uint32 a = pm >> 24;
        // From alpha 248 up, the expected pixel is the blended colour as it stands with its alpha
        // raised to 255.
        Uint32 want = pm | 0xFF000000u;
        if (a == 0) {
            want = 0;
        } else if (a < 248) {
            // Adding a / 2 before the division rounds to nearest: c = 64 at a = 128 gives (16320 +
            // 64) / 128 = 128. Rounding in the blend can leave c above a, so the result is held to
            // 255.
            auto un = [a](Uint32 c) { return std::min<Uint32>(255, (c * 255 + a / 2) / a); };
            want = (a << 24) | (un((pm >> 16) & 255) << 16) | (un((pm >> 8) & 255) << 8) | un(pm & 255);
        }
        // Only the first four differences are printed, but all of them are counted.
        if (got != want && ++wrong < 5) ADD_FAILURE() << "alpha " << a << ": " << std::hex << got << " not " << want;
    }
    EXPECT_EQ(wrong, 0);
    SDL_FreeSurface(pic.surface);
    // The renderer draws into raw, so it goes before the surface.
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(raw);
}

// A big picture's bands of rows filled side by side on helper threads must be
// the picture one thread fills, to the bit, with the same opaque and empty answers.
TEST(ArtBaker, BandsFilledSideBySideMakeThePictureOneThreadMakes) {
    struct Case {
        const char* name;
        int w, h;
        // A plain function pointer, so the drawings can capture nothing and get the random source
        // and the size passed in.
        void (*draw)(eng::MeshBuilder&, std::mt19937&, int w, int h);
    };
    const Case cases[] = {
        {"shapes of every kind across band edges", 300, 260,
         [](eng::MeshBuilder& mb, std::mt19937& rng, int w, int h) {
             std::uniform_real_distribution<float> u(0, 1);
             auto colour = [&](bool seeThrough) { return eng::Color{u(rng), u(rng), u(rng), seeThrough ? u(rng) : 1.0f}; };
             // Centres range from 20 pixels outside one edge to 20 outside the other, so shapes
             // also cross the border of the picture.
             for (int i = 0; i < 120; ++i) {
                 const eng::Vec2 c{-20 + u(rng) * (w + 40), -20 + u(rng) * (h + 40)};
                 switch (i % 4) {
                     // Every other ellipse is opaque: i = 0, 8, 16 and so on, while i = 4, 12 and
                     // so on take a random alpha.
                     case 0: mb.Ellipse(c, {2 + u(rng) * 60, 2 + u(rng) * 60}, eng::Paint::Solid(colour(i % 8 != 0))); break;
                     case 1: mb.Ellipse(c, {5 + u(rng) * 50, 5 + u(rng) * 50}, eng::Paint::Radial(c, 40, colour(true), colour(true))); break;
                     case 2: mb.Triangle(c, colour(true), c + eng::Vec2{u(rng) * 90 - 45, u(rng) * 150}, colour(false),
                                         c + eng::Vec2{u(rng) * 90 - 45, -u(rng) * 150}, colour(true)); break;
                     default: mb.Ring(c, {10 + u(rng) * 40, 10 + u(rng) * 40}, 1 + u(rng) * 6, colour(true)); break;
                 }
             }
         }},
        {"wholly covered", 256, 200,
         [](eng::MeshBuilder& mb, std::mt19937&, int w, int h) {
             mb.RoundedRect({0, 0}, {static_cast<float>(w), static_cast<float>(h)}, 0, eng::Paint::Solid({0.2f, 0.4f, 0.6f, 1}));
         }},
        {"covered but for one corner", 256, 200,
         [](eng::MeshBuilder& mb, std::mt19937&, int w, int h) {
             mb.RoundedRect({0, 0}, {static_cast<float>(w), static_cast<float>(h - 1)}, 0, eng::Paint::Solid({1, 1, 1, 1}));
             mb.RoundedRect({0, static_cast<float>(h - 1)}, {static_cast<float>(w - 1), static_cast<float>(h)}, 0,
                            eng::Paint::Solid({1, 1, 1, 1}));
         }},
        {"a glow of few large shaded triangles, half as big", 180, 100,
         [](eng::MeshBuilder& mb, std::mt19937& rng, int w, int h) {
             std::uniform_real_distribution<float> u(0, 1);
             // The corners lie above, to the lower left and to the right of the given size, so the
             // triangles are large and get cut off by its edges.
             for (int i = 0; i < 6; ++i)
                 mb.Triangle({u(rng) * w, -10}, {1, 0.8f, 0.2f, u(rng)}, {-10, h + 10.0f}, {0.2f, 0.4f, 1, u(rng)},
                             {w + 10.0f, u(rng) * h}, {1, 1, 1, 0.3f});
         }},
        {"drawn only off the picture", 256, 200,
         [](eng::MeshBuilder& mb, std::mt19937&, int, int) { mb.Ellipse({-100, -100}, {30, 30}, eng::Paint::Solid({1, 0, 0, 1})); }},
    };
    eng::SdlFonts fonts;
    // Two bakers, so that one can work without a pool while the other gets the helper threads.
    eng::ArtBaker alone(fonts), banded(fonts);
    eng::WorkerPool pool(3);
    banded.SetPool(&pool);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Keeps the cases large enough if kBandPixels is ever raised; the smallest is 180 * 100 =
        // 18000 pixels.
        ASSERT_GE(c.w * c.h, eng::ArtBaker::kBandPixels / 2);
        for (int seed = 0; seed < 4; ++seed) {
            // Seeded from the loop counter, so a failing seed draws the same shapes again on the
            // next run.
            std::mt19937 rng(static_cast<unsigned>(seed));
            eng::DrawCommands cmds;
            eng::MeshBuilder mb(cmds.mesh);
            c.draw(mb, rng, c.w, c.h);
            // The area does not start at the origin, so both ways of filling must shift the
            // drawing by (-3, 5) alike.
            const eng::PixelRect area{-3, 5, c.w, c.h};
            // Both bakers get the same finished mesh, so the random drawing cannot make them
            // differ.
            eng::ArtBaker::Picture one = alone.Bake(cmds, area), many = banded.Bake(cmds, area);
            EXPECT_EQ(one.opaque, many.opaque);
            EXPECT_EQ(one.empty, many.empty);
            // Stops the test if just one of the two is null, since the loop below reads from both.
            ASSERT_EQ(one.surface == nullptr, many.surface == nullptr);
            if (!one.surface) continue;
            int differ = 0;
            for (int y = 0; y < c.h; ++y)
                for (int x = 0; x < c.w; ++x) {
                    // The pitch is in bytes and may include padding, so it is divided by 4 to step
                    // through rows of 32-bit pixels.
                    auto at = [&](SDL_Surface* s) { return static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x]; };
                    differ += at(one.surface) != at(many.surface);
                }
            EXPECT_EQ(differ, 0) << "seed " << seed;
            SDL_FreeSurface(one.surface);
            SDL_FreeSurface(many.surface);
        }
    }
}
