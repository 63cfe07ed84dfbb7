#include "game/presentation/GroundShadow.h"

#include <gtest/gtest.h>

#include "engine/render/Sprite.h"
#include "tests/game/GameFixture.h"

namespace {

// A fighter flying in from the sky with its shadow under it: the shadow shows
// only once it is over the road, never on the buildings behind.
struct GroundShadowTest : test::GameFixture {};

TEST_F(GroundShadowTest, ShowsOnlyOverTheRoad) {
    eng::Entity* flyer = Make("Flyer", {0, 12, -2});
    eng::Entity* shadow = Make("shadow", {0, 10.31f, -1.999f});
    shadow->transform().SetParent(flyer, true);
    auto* sprite = shadow->Add<eng::Sprite>();
    shadow->Add<GroundShadow>();
    struct Step {
        float y;
        bool shown;
    };
    for (const Step& s : {Step{12, false}, Step{-5.4f, false}, Step{-5.6f, true}, Step{-11.6f, true}}) {
        flyer->transform().SetPosition({0, s.y, -2});
        Frames(1);
        EXPECT_EQ(sprite->Enabled(), s.shown) << "flyer at y " << s.y;
    }
}

}  // namespace
