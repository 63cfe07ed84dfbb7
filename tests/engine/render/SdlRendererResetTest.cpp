// A lost render device and a low-memory warning: every kept texture goes, and
// the frames after look exactly as the ones before, made again from the art.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "RenderFixture.h"

using rendertest::Compare;
using rendertest::Frame;

namespace {

struct ResetCase {
    const char* name;
    void (*drop)(eng::Renderer&);
};

void PrintTo(const ResetCase& c, std::ostream* os) { *os << c.name; }

class RendererReset : public rendertest::RenderFixture, public ::testing::WithParamInterface<ResetCase> {
public:
    void Build() {
        BusyStreet();
        world.Find("Man")->Get<eng::Animator>()->SetSpeed(0);
        camera->transform().SetPosition({8 / 36.0f, 0, -10});
    }
};

const ResetCase kResets[] = {
    {"DeviceReset", [](eng::Renderer& r) { r.DeviceReset(); }},
    {"ReleaseCaches", [](eng::Renderer& r) { r.ReleaseCaches(); }},
};

}  // namespace

// Still frames: kept whole before the loss; after it every picture is made again.
TEST_P(RendererReset, StillFrameLooksTheSameToTheBit) {
    Build();
    for (int i = 0; i < 4; ++i) Draw(true, true);
    const Frame before = Draw(true, true);
    ASSERT_GT(renderer->Cache().pictures, 0u);
    const uint64_t made = renderer->Cache().made;
    GetParam().drop(*renderer);
    EXPECT_EQ(renderer->Cache().pictures, 0u);
    EXPECT_EQ(renderer->Cache().bytes, 0u) << "a kept picture or the kept view outlived the loss";
    const Frame after = Draw(true, true);
    EXPECT_GT(renderer->Cache().made, made) << "the frame after was not drawn from pictures made again";
    EXPECT_EQ(Compare(before, after).any, 0);
    // And on: kept whole again, still the same.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Compare(before, Draw(true, true)).any, 0);
}

// A moving scene drawn by two renderers side by side, one of them losing its
// textures halfway: frame for frame they stay the same.
TEST_P(RendererReset, MovingFramesLookAsWithoutTheLoss) {
    Build();
    world.Find("Man")->Get<eng::Animator>()->SetSpeed(1);
    std::string error;
    std::unique_ptr<eng::SdlRenderer> steady = eng::SdlRenderer::Offscreen(kWidth, kHeight, art, error);
    ASSERT_TRUE(steady) << error;
    for (int i = 0; i < 12; ++i) {
        Step(1);
        camera->transform().SetPosition({(8 + 3 * (i % 5)) / 36.0f, 0, -10});
        if (i == 6) GetParam().drop(*renderer);
        const Frame lost = DrawWith(*renderer, true);
        EXPECT_EQ(Compare(lost, DrawWith(*steady, true)).any, 0) << "frame " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(SdlRenderer, RendererReset, ::testing::ValuesIn(kResets),
                         [](const auto& info) { return std::string(info.param.name); });
