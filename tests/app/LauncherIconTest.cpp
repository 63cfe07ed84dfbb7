// The Android app's launcher icon, drawn by the game from its own art at
// every launcher density.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <set>

#include "app/LauncherIcon.h"
#include "tests/support/HeadlessRun.h"

TEST(LauncherIcon, EveryDensityIsDrawnAtItsSizeFromTheArt) {
    test::ScratchFolder dir;
    const test::RunResult run = test::RunHeadless(dir, "--launcher-icons '" + (dir / "res") + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    for (const IconDensity& d : kIconDensities) {
        const std::string file = dir / (std::string("res/mipmap-") + d.name + "/ic_launcher.png");
        SDL_Surface* png = IMG_Load(file.c_str());
        ASSERT_TRUE(png) << file << ": " << IMG_GetError();
        EXPECT_EQ(png->w, d.size) << d.name;
        EXPECT_EQ(png->h, d.size) << d.name;
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(png);
        ASSERT_TRUE(argb);
        std::set<Uint32> colours;
        for (int y = 0; y < argb->h; ++y)
            for (int x = 0; x < argb->w; ++x) colours.insert(static_cast<const Uint32*>(argb->pixels)[y * (argb->pitch / 4) + x]);
        SDL_FreeSurface(argb);
        // The tile and its rounded rim give a handful; the figure's skin, clothes and edges add dozens.
        EXPECT_GE(colours.size(), 30u) << d.name << " looks empty";
    }
}

TEST(LauncherIcon, AnUnwritableFolderIsAnError) {
    test::ScratchFolder dir;
    dir.Write("res", "a file where the folder would go");
    const test::RunResult run = test::RunHeadless(dir, "--launcher-icons '" + (dir / "res") + "'");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("launcher icon: cannot make"), std::string::npos) << run.err;
}
