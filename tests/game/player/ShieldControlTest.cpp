// The shield control: once skill 12 is unlocked its button shows, and the
// key I (keyboard, gamepad, touch) or a click on the button toggles the
// player's invulnerability, once per press.

#include <gtest/gtest.h>

#include "engine/scene/Entity.h"
#include "engine/ui/Button.h"
#include "game/player/ShieldControl.h"
#include "tests/game/enemies/HazardWorld.h"

namespace {

class ShieldControlTest : public test::HazardWorld {
protected:
    void SetUp() override {
        BuildStreet();
        eng::Entity* ui = Make("Controls");
        control = ui->Add<ShieldControl>();
        button = world.CreateEntity("ShieldButton", ui);
        click = button->Add<eng::Button>();
        control->button = button;
        player = ReadyPlayer({0, -8, 0});
    }

    ShieldControl* control = nullptr;
    eng::Entity* button = nullptr;
    eng::Button* click = nullptr;
    Player* player = nullptr;
};

TEST_F(ShieldControlTest, LockedTheButtonHidesAndIDoesNothing) {
    EXPECT_FALSE(button->ActiveSelf());
    Script("5 i\n5\n5 i");
    Frames(15);
    EXPECT_FALSE(player->God);
}

TEST_F(ShieldControlTest, UnlockedEachPressOfIToggles) {
    player->SKill[12] = 1;
    Frames(1);
    EXPECT_TRUE(button->ActiveSelf());

    Script("20 i\n5");  // held for a third of a second: one press
    Frames(25);
    EXPECT_TRUE(player->God);
    Script("1 i\n5");
    Frames(6);
    EXPECT_FALSE(player->God);
}

TEST_F(ShieldControlTest, UnlockedAClickOnTheButtonToggles) {
    player->SKill[12] = 1;
    Frames(1);
    ASSERT_TRUE(click->Press());
    EXPECT_TRUE(player->God);
    // The shield holds off a hit.
    const float before = player->health;
    player->GetAttack(30, nullptr);
    EXPECT_FLOAT_EQ(player->health, before);
    ASSERT_TRUE(click->Press());
    EXPECT_FALSE(player->God);
}

TEST_F(ShieldControlTest, PausedTheGameTakesNoToggleAndHidesTheButton) {
    player->SKill[12] = 1;
    Frames(1);
    world.SetTimeScale(0);
    Script("1 i\n2");
    Frames(3);
    EXPECT_FALSE(button->ActiveSelf());
    control->Toggle();
    EXPECT_FALSE(player->God);
    world.SetTimeScale(1);
    Frames(1);
    EXPECT_TRUE(button->ActiveSelf());
}

TEST_F(ShieldControlTest, ButtonHidesOnceThePlayerIsGone) {
    player->SKill[12] = 1;
    Frames(1);
    ASSERT_TRUE(button->ActiveSelf());
    world.Destroy(&player->entity());
    Frames(2);
    EXPECT_FALSE(button->ActiveSelf());
}

}  // namespace
