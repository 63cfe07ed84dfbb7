// Pictures drawn off the frame: straight alpha (as blending onto the frame
// needs), and which cells came out wholly covered or wholly clear.

#include "engine/render/ArtBaker.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/render/MeshBuilder.h"
#include "engine/render/SdlFonts.h"

TEST(ArtBaker, PictureHasStraightAlphaAndTellsItsCells) {
    constexpr int C = eng::ArtBaker::kCell, W = eng::ArtBaker::kCellsAcross;
    // Two cells across of opaque red, two of half-clear blue, two of nothing; two cells high.
    eng::DrawCommands cmds;
    eng::MeshBuilder mb(cmds.mesh);
    mb.RoundedRect({0, 0}, {2 * C, 2 * C}, 0, eng::Paint::Solid({1, 0, 0, 1}));
    mb.RoundedRect({2 * C, 0}, {4 * C, 2 * C}, 0, eng::Paint::Solid({0, 0, 1, 0.5f}));
    eng::SdlFonts fonts;
    eng::ArtBaker baker(fonts);
    const eng::ArtBounds b = baker.Bounds(cmds);
    EXPECT_FLOAT_EQ(b.max.x, 4 * C);

    eng::ArtBaker::Picture pic = baker.Bake(cmds, {0, 0, 6 * C, 2 * C});
    ASSERT_NE(pic.surface, nullptr);
    EXPECT_FALSE(pic.opaque);
    EXPECT_FALSE(pic.empty);
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 6; ++col) {
            const uint64_t bit = 1ull << (row * W + col);
            EXPECT_EQ((pic.opaqueCells & bit) != 0, col < 2) << row << "," << col;
            EXPECT_EQ((pic.emptyCells & bit) != 0, col >= 4) << row << "," << col;
        }
    // Half-covered blue keeps its full colour; its alpha says how much covers.
    const Uint32 p = static_cast<const Uint32*>(pic.surface->pixels)[5 * (pic.surface->pitch / 4) + 3 * C];
    EXPECT_NEAR(static_cast<int>(p >> 24), 128, 2);
    EXPECT_GE(static_cast<int>(p & 255), 250);
    EXPECT_EQ((p >> 16) & 255, 0u);
    SDL_FreeSurface(pic.surface);

    eng::ArtBaker::Picture none = baker.Bake(cmds, {8 * C, 0, C, C});
    EXPECT_TRUE(none.empty);
    EXPECT_EQ(none.surface, nullptr);
}
