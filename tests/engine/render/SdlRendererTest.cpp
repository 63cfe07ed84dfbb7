// The off-screen software renderer: what lands on which pixel.

#include "engine/render/SdlRenderer.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

#include "engine/render/ArtLibrary.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/scene/World.h"

namespace {

// A unit square, and a half square on the right of the origin (to see mirroring).
const char* kArt = R"({ "images": {
  "Square": { "shapes": [ { "type": "rect", "center": [0, 0], "size": [1, 1], "fill": "#ffffff" } ] },
  "Right": { "shapes": [ { "type": "rect", "min": [0, -0.5], "max": [1, 0.5], "fill": "#ffffff" } ] } } })";

struct Pixel {
    int r, g, b;
};

class OffscreenRender : public ::testing::Test {
protected:
    eng::ArtLibrary art;
    eng::World world;
    std::unique_ptr<eng::SdlRenderer> renderer;
    std::filesystem::path shot = std::filesystem::temp_directory_path() / ("brawl-render-" + std::to_string(::getpid()) + ".png");

    void SetUp() override {
        art.LoadText(kArt, "test.json");
        std::string error;
        renderer = eng::SdlRenderer::Offscreen(1280, 720, art, error);
        ASSERT_TRUE(renderer) << error;
        // 5 units up and down: 72 pixels per unit, the origin at the centre.
        world.CreateEntity("Main Camera")->Add<eng::Camera>()->orthographicSize = 5;
    }
    void TearDown() override { std::filesystem::remove(shot); }

    eng::Sprite* Put(const char* image, eng::Vec3 at, eng::Color c) {
        auto* s = world.CreateEntity(image)->Add<eng::Sprite>();
        s->image = image;
        s->color = c;
        s->entity().transform().SetPosition(at);
        return s;
    }
    // Draws a frame and reads pixels back through a saved PNG, as screenshots are.
    std::vector<Pixel> Draw(std::initializer_list<std::pair<int, int>> at) {
        renderer->Draw(world, {});
        std::string error;
        EXPECT_TRUE(renderer->SaveScreenshot(shot.string(), error)) << error;
        SDL_Surface* s = IMG_Load(shot.string().c_str());
        SDL_Surface* f = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        std::vector<Pixel> out;
        for (auto [x, y] : at) {
            const Uint32 p = static_cast<const Uint32*>(f->pixels)[y * (f->pitch / 4) + x];
            out.push_back({static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255), static_cast<int>(p & 255)});
        }
        SDL_FreeSurface(f);
        return out;
    }
};

bool IsRed(Pixel p) { return p.r > 200 && p.g < 40 && p.b < 40; }
bool IsBlue(Pixel p) { return p.b > 200 && p.r < 40 && p.g < 40; }

}  // namespace

TEST_F(OffscreenRender, CameraPlacesWorldUnitsOnPixels) {
    Put("Square", {2, 1, 0}, {1, 0, 0, 1});
    // (2, 1) is 144 px right of and 72 px above the centre (640, 360).
    const auto px = Draw({{784, 288}, {640, 360}, {784 + 30, 288}, {784, 288 - 30}});
    EXPECT_TRUE(IsRed(px[0]));
    EXPECT_FALSE(IsRed(px[1]));
    EXPECT_TRUE(IsRed(px[2]));   // still inside (half a unit is 36 px)
    EXPECT_TRUE(IsRed(px[3]));
}

TEST_F(OffscreenRender, NearerDepthThenSortingOrderDrawsOnTop) {
    Put("Square", {0, 0, 1}, {1, 0, 0, 1});
    Put("Square", {0, 0, 0}, {0, 0, 1, 1});  // nearer: on top
    Put("Square", {2, 0, 0}, {0, 0, 1, 1})->sortingOrder = 1;
    Put("Square", {2, 0, 0}, {1, 0, 0, 1});  // same depth, lower order: under
    const auto px = Draw({{640, 360}, {784, 360}});
    EXPECT_TRUE(IsBlue(px[0]));
    EXPECT_TRUE(IsBlue(px[1]));
}

TEST_F(OffscreenRender, FlipAndNegativeScaleMirrorFadeHides) {
    Put("Right", {0, 0, 0}, {1, 0, 0, 1});
    Put("Right", {0, 3, 0}, {1, 0, 0, 1})->flipX = true;
    Put("Right", {0, -3, 0}, {1, 0, 0, 1})->entity().transform().SetLocalScale({-1, 1, 1});
    Put("Square", {-4, 0, 0}, {1, 0, 0, 1})->SetFloat("_Fade", 0);
    const int right = 640 + 36, left = 640 - 36;
    const auto px = Draw({{right, 360}, {left, 360}, {right, 360 - 216}, {left, 360 - 216}, {right, 360 + 216},
                          {left, 360 + 216}, {640 - 288, 360}});
    EXPECT_TRUE(IsRed(px[0]));
    EXPECT_FALSE(IsRed(px[1]));
    EXPECT_FALSE(IsRed(px[2]));  // flipped: the half square lies left
    EXPECT_TRUE(IsRed(px[3]));
    EXPECT_FALSE(IsRed(px[4]));  // mirrored by its scale
    EXPECT_TRUE(IsRed(px[5]));
    EXPECT_FALSE(IsRed(px[6]));  // fade 0: gone
}

TEST_F(OffscreenRender, AlphaBlendsAndRotationTurns) {
    Put("Square", {0, 0, 1}, {0, 0, 1, 1});
    Put("Square", {0, 0, 0}, {1, 0, 0, 0.5f});
    auto* turned = Put("Right", {-3, 0, 0}, {1, 0, 0, 1});
    turned->entity().transform().SetEulerAngles({0, 0, 90});  // the half square now points up
    const auto px = Draw({{640, 360}, {640 - 216, 360 - 36}, {640 - 216 + 36, 360}});
    EXPECT_NEAR(px[0].r, 128, 4);
    EXPECT_NEAR(px[0].b, 127, 4);
    EXPECT_TRUE(IsRed(px[1]));
    EXPECT_FALSE(IsRed(px[2]));
}
