// Content the loader should refuse, drawn anyway: a camera zoomed to nothing or
// turned inside out, art scaled without bound. Every frame is drawn, from kept
// pictures and afresh, with nothing overflowing (the asan build checks).

#include <gtest/gtest.h>

#include <ostream>

#include "RenderFixture.h"

namespace {

struct LimitCase {
    const char* name;
    void (*apply)(rendertest::RenderFixture&);
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class RendererLimits : public rendertest::RenderFixture, public ::testing::WithParamInterface<LimitCase> {};

const LimitCase kLimits[] = {
    {"CameraSizeZero", [](rendertest::RenderFixture& t) { t.camera->orthographicSize = 0; }},
    {"CameraSizeNegative", [](rendertest::RenderFixture& t) { t.camera->orthographicSize = -7; }},
    {"HugeScale", [](rendertest::RenderFixture& t) {
         for (const char* name : {"Man", "Street", "Glow"}) t.world.Find(name)->transform().SetLocalScale({1e30f, 1e30f, 1});
     }},
    {"HugeScaleMirrored", [](rendertest::RenderFixture& t) {
         t.world.Find("Man")->transform().SetLocalScale({-1e30f, 1e30f, 1});
     }},
    {"HugeScaleOnANothingCamera", [](rendertest::RenderFixture& t) {
         t.camera->orthographicSize = 0;
         t.world.Find("Street")->transform().SetLocalScale({1e30f, 1e30f, 1});
     }},
};

}  // namespace

TEST_P(RendererLimits, DrawsEveryFrameWithinBounds) {
    Put("Sky", {0, 0, 10});
    Put("Street", {0, 0, 5});
    Waving(Put("Man", {1, -1, 0}));
    Put("Glow", {-2, 1, 0});
    GetParam().apply(*this);
    for (bool cached : {true, true, true, false}) {
        Step(1);
        const rendertest::Frame f = Draw(cached);
        EXPECT_EQ(f.w, kWidth);
        EXPECT_EQ(f.h, kHeight);
    }
}

INSTANTIATE_TEST_SUITE_P(SdlRenderer, RendererLimits, ::testing::ValuesIn(kLimits),
                         [](const auto& info) { return std::string(info.param.name); });
