// The renderer's layers, each switched on and off alone: a run of frames drawn
// with them looks as the plain renderer draws it (every frame tessellated
// afresh), to SDL's rounding of see-through pictures.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <utility>

#include "RenderFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using rendertest::Compare;
using rendertest::Frame;
using Layers = eng::SdlRenderer::Layers;

namespace {

struct LayerCase {
    const char* name;
    Layers on;
};

void PrintTo(const LayerCase& c, std::ostream* os) { *os << c.name; }

class RendererLayers : public rendertest::RenderFixture, public ::testing::WithParamInterface<LayerCase> {
public:
    std::unique_ptr<eng::SdlRenderer> plain;

    void SetUp() override {
        RenderFixture::SetUp();
        std::string error;
        plain = eng::SdlRenderer::Offscreen(kWidth, kHeight, art, error);
        ASSERT_TRUE(plain) << error;
        plain->SetCaching(false);
        bar = BusyStreet();
    }
    /// The frame drawn with the layers under test, and by the plain renderer.
    std::pair<Frame, Frame> Both() {
        renderer->SetLayers(GetParam().on);
        const Frame layered = DrawWith(*renderer, true);
        return {layered, DrawWith(*plain, true)};
    }

    eng::Slider* bar = nullptr;
};

const LayerCase kCases[] = {
    {"AllOn", {true, true, true}},
    {"PicturesOff", {false, true, true}},
    {"TilesOff", {true, false, true}},
    {"KeptFrameOff", {true, true, false}},
    {"OnlyPictures", {true, false, false}},
    {"OnlyTiles", {false, true, false}},
    {"OnlyKeptFrame", {false, false, true}},
};

class RendererLayersOpaque : public rendertest::RenderFixture {};

}  // namespace

// Walking on, standing still, frozen, moving again: frame for frame as drawn afresh.
TEST_P(RendererLayers, FramesLookAsThePlainRendererDrawsThem) {
    for (int i = 0; i < 24; ++i) {
        if (i < 8) {
            Step(1);  // the man waves, the view scrolls a pixel a frame
            camera->transform().SetPosition({(8 + i) / 36.0f, 0, -10});
        } else if (i < 14) {
            Step(1);  // only the man moves: the scenery stands still
        } else if (i == 20) {
            bar->SetValue(0.4f);  // frozen, then a widget changes
        }
        auto [layered, fresh] = Both();
        const auto d = Compare(layered, fresh);
        // A see-through picture blended once differs from its triangles blended one
        // by one by SDL's rounding, at most two steps; opaque ones and kept frames not at all.
        EXPECT_LE(d.most, GetParam().on.pictures || GetParam().on.tiles ? 2 : 0) << "frame " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(SdlRenderer, RendererLayers, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Opaque scenery and figures come out to the bit as drawn afresh, scrolling, standing and frozen.
TEST_F(RendererLayersOpaque, OpaquePicturesAndTilesAreExact) {
    Put("Sky", {0, 0, 10});
    Put("Rail", {0, 0, 5});
    Waving(Put("Man", {1, -1, 0}));
    std::string error;
    auto plain = eng::SdlRenderer::Offscreen(kWidth, kHeight, art, error);
    ASSERT_TRUE(plain) << error;
    plain->SetCaching(false);
    for (int i = 0; i < 16; ++i) {
        if (i < 12) Step(1);
        if (i < 6) camera->transform().SetPosition({(8 + 5 * i) / 36.0f, 0, -10});
        const Frame layered = DrawWith(*renderer);
        EXPECT_EQ(Compare(layered, DrawWith(*plain)).any, 0) << "frame " << i;
    }
    EXPECT_GT(renderer->Cache().stillFrames, 0u);
    EXPECT_GT(renderer->Cache().frozenFrames, 0u);
}

// Our copies wait to be carried out together; what SDL draws after them (a
// widget's label, a panel over the street) must still land on top of them.
TEST_F(RendererLayersOpaque, WhatSdlDrawsAfterPicturesStaysOverThem) {
    Put("Sky", {0, 0, 10});
    Put("Rail", {0, 0, 5});
    Waving(Put("Man", {0, 0, 0}));
    eng::Entity* label = world.CreateEntity("Label");
    auto* rt = label->Add<eng::RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
    rt->size = {1200, 300};
    auto* text = label->Add<eng::Text>();
    text->text = "ROUND ONE";
    text->fontSize = 160;
    text->color = {1, 0.9f, 0.1f, 1};
    eng::Entity* panel = world.CreateEntity("Panel");
    auto* prt = panel->Add<eng::RectTransform>();
    prt->anchorMin = {0, 0}, prt->anchorMax = {1, 1};
    prt->size = {0, 0};
    panel->Add<eng::Image>()->color = {0.1f, 0.1f, 0.6f, 0.5f};
    std::string error;
    auto plain = eng::SdlRenderer::Offscreen(kWidth, kHeight, art, error);
    ASSERT_TRUE(plain) << error;
    plain->SetCaching(false);
    for (int i = 0; i < 4; ++i) {
        Step(1);
        const Frame layered = DrawWith(*renderer, true);
        const Frame fresh = DrawWith(*plain, true);
        EXPECT_EQ(Compare(layered, fresh).share, 0.0) << "frame " << i;
        EXPECT_LE(Compare(layered, fresh).most, 2) << "frame " << i;
        for (int y = 0; y < layered.h; ++y) for (int x = 0; x < layered.w; ++x) if (layered.At(x,y) != fresh.At(x,y)) printf("  %d,%d %08x %08x\n", x, y, layered.At(x,y), fresh.At(x,y));
    }
}

// A figure's picture may still be baking when the stage's clip is lifted; its
// copy lands as the clip it was drawn under allows, never in the letterbox bars.
// Two figures in step share one picture, copied twice.
TEST_F(RendererLayersOpaque, FiguresAtTheViewsEdgeStayOutOfTheLetterboxBars) {
    std::string error;
    ASSERT_TRUE(renderer->Resize(900, 360, error)) << error;  // wider than the view: bars at the sides
    auto plain = eng::SdlRenderer::Offscreen(900, 360, art, error);
    ASSERT_TRUE(plain) << error;
    plain->SetCaching(false);
    Put("Sky", {0, 0, 10});
    // On whole pixels (36 to a unit), so pictures and triangles meet exactly.
    Waving(Put("Man", {-320 / 36.0f, -1, 0}));
    Waving(Put("Man", {-335 / 36.0f, 1, 0}));
    Waving(Put("Man", {317 / 36.0f, -1, 0}));
    for (int i = 0; i < 6; ++i) {
        Step(3);
        const Frame layered = DrawWith(*renderer);
        const Frame fresh = DrawWith(*plain);
        EXPECT_EQ(Compare(layered, fresh).any, 0) << "frame " << i;
        EXPECT_EQ(layered.At(100, 180) & 0xFFFFFFu, 0u) << "frame " << i;  // the left bar
    }
}

namespace {

// Two rails at heights apart by so many pixels: overlapping, meeting, leaving a
// gap narrower than a cell of the sky behind, or well apart.
struct RailsCase {
    const char* name;
    int apart;
};

const RailsCase kRails[] = {{"Overlapping", 30}, {"Meeting", 43}, {"GapInsideACell", 50}, {"Apart", 97}};

class RailsAtOddHeights : public rendertest::RenderFixture, public ::testing::WithParamInterface<RailsCase> {};

}  // namespace

// What nearer opaque scenery hides ends at its very edge: the sky's cells across
// a rail's top or bottom, or showing in a sliver between two, are drawn whole.
// The rails rise a pixel a frame, past every line of the sky's cells, as the view scrolls.
TEST_P(RailsAtOddHeights, HideOnlyWhatTheyCover) {
    Put("Sky", {0, 0, 10});
    eng::Sprite* low = Put("Rail", {0, 0, 6});
    eng::Sprite* high = Put("Rail", {0, 0, 5});
    std::string error;
    auto plain = eng::SdlRenderer::Offscreen(kWidth, kHeight, art, error);
    ASSERT_TRUE(plain) << error;
    plain->SetCaching(false);
    for (int i = 0; i < 16; ++i) {
        low->entity().transform().SetPosition({0, static_cast<float>(i) / 36.0f, 6});
        high->entity().transform().SetPosition({0, static_cast<float>(i + GetParam().apart) / 36.0f, 5});
        camera->transform().SetPosition({(3 + 7 * i) / 36.0f, 0, -10});
        const Frame layered = DrawWith(*renderer);
        EXPECT_EQ(Compare(layered, DrawWith(*plain)).any, 0) << "frame " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(SdlRenderer, RailsAtOddHeights, ::testing::ValuesIn(kRails),
                         [](const auto& info) { return std::string(info.param.name); });

// At a window's size the scenery behind goes ahead on the helpers while the
// figures are made; the figures, and what SDL draws, still land on top of it.
// (At 72 pixels a unit a figure's picture may differ from its triangles by a pixel.)
TEST_F(RendererLayersOpaque, SceneryCopiedAheadStaysUnderTheFigures) {
    std::string error;
    ASSERT_TRUE(renderer->Resize(1280, 720, error)) << error;
    auto plain = eng::SdlRenderer::Offscreen(1280, 720, art, error);
    ASSERT_TRUE(plain) << error;
    plain->SetCaching(false);
    Put("Sky", {0, 0, 10});
    Put("Rail", {0, 0, 5});
    constexpr int kFigures = 5;
    for (int i = 0; i < kFigures; ++i) Waving(Put("Man", {(-300 + 150 * i) / 72.0f, (i % 2 ? -72 : 36) / 72.0f, 0}));
    eng::Slider* bar = HealthBar();
    for (int i = 0; i < 10; ++i) {
        Step(2);
        bar->SetValue(0.1f * static_cast<float>(i));
        if (i < 7) camera->transform().SetPosition({(16 + 10 * i) / 72.0f, 0, -10});
        const Frame layered = DrawWith(*renderer, true);
        // More than a shade off: a pixel a figure at most (the bar's see-through edges are SDL's rounding).
        EXPECT_LE(Compare(layered, DrawWith(*plain, true)).share * 1280 * 720, kFigures + 0.5) << "frame " << i;
    }
}
