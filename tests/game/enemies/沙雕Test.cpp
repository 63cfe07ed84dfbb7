// The sand sculpture crumbles once, the first time the player comes within
// 2 units after the stage has begun.

#include <gtest/gtest.h>

#include "engine/render/Sprite.h"
#include "engine/scene/Entity.h"
#include "game/enemies/沙雕.h"
#include "tests/game/enemies/HazardWorld.h"

namespace {

class SandSculptureTest : public test::HazardWorld {
protected:
    void SetUp() override { BuildStreet(); }

    沙雕* MakeSculpture(eng::Vec3 pos) {
        eng::Entity* e = Spawn("沙雕", pos);
        return e->Get<沙雕>();
    }
};

struct TriggerCase {
    const char* name;
    float distance;
    bool crumbles;
};

class SandSculptureTriggerTest : public SandSculptureTest, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(SandSculptureTriggerTest, CrumblesWhenThePlayerComesCloserThanTwo) {
    Player* player = ReadyPlayer({10, -8, 0});
    沙雕* sand = MakeSculpture({0, -8, -4});
    eng::Ref<eng::Entity> e = &sand->entity();
    Seconds(0.5);
    ASSERT_NE(e, nullptr);
    Place(player, {GetParam().distance, -8, 0});
    Seconds(0.5);
    EXPECT_EQ(e == nullptr, GetParam().crumbles);
}

INSTANTIATE_TEST_SUITE_P(Distances, SandSculptureTriggerTest,
                         ::testing::Values(TriggerCase{"Inside", 1.9f, true}, TriggerCase{"AtTwo", 2.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SandSculptureTest, StandsUntilTheStageHasBegun) {
    沙雕* sand = MakeSculpture({0, -8, -4});
    Seconds(1);
    EXPECT_TRUE(sand->Armed());
    EXPECT_FALSE(DataBase::GameBegin);
}

TEST_F(SandSculptureTest, CrumblesOnlyOnce) {
    Player* player = ReadyPlayer({0.5f, -8, 0});
    沙雕* sand = MakeSculpture({0, -8, -4});
    sand->IsDestroy = false;  // keep it, to see that it does not play again
    Seconds(0.5);
    EXPECT_FALSE(sand->Armed());
    EXPECT_TRUE(sand->PlayOver);
    sand->PlayOver = false;
    Place(player, {5, -8, 0});
    Frames(5);
    Place(player, {0.5f, -8, 0});
    Seconds(0.5);
    EXPECT_FALSE(sand->PlayOver);
}

// Played from code before its own start, it is not played a second time
// by that start, however the scene left PlayAwake.
TEST_F(SandSculptureTest, PlayedBeforeItsStartPlaysOnce) {
    eng::Entity* e = Make("Sand", {0, 0, 0});
    auto* sprite = e->Add<eng::Sprite>();
    auto* sand = e->Add<沙雕>();
    sand->Animation = {{"a"}, {"b"}, {"c"}};
    sand->speed = 10;  // each frame 0.35 s
    sand->PlayAwake = true;
    sand->IsDestroy = false;
    sand->backrun = true;  // this playback goes c, b, a ...
    sand->Play();
    EXPECT_FALSE(sand->PlayAwake);
    sand->backrun = false;  // ... a second one, at its start, would go a, b, c
    Frames(3);
    EXPECT_EQ(sprite->image, "c");
}

}  // namespace
