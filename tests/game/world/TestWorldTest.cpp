// The small test stage: registry, sound player, bounds, camera, both health
// bars and two plain fighters, run headless the way the runner runs it.

#include <gtest/gtest.h>

#include "game/fighters/Base.h"
#include "game/presentation/AudioCenter.h"
#include "game/world/DataCenter.h"
#include "game/world/MapCenter.h"
#include "tests/game/GameFixture.h"

namespace {

struct TestWorldTest : test::GameFixture {};

}  // namespace

TEST_F(TestWorldTest, RunsFiveAndAHalfSecondsWithTheClockAtSix) {
    LoadScene("TestWorld");
    Frames(330);
    ASSERT_NE(DataBase::DC, nullptr);
    EXPECT_EQ(DataBase::DC->Gametime, 6);
    EXPECT_FALSE(DataBase::GameBegin || DataBase::Playerdie || DataBase::boss || DataBase::bossdie);

    MapCenter* bounds = DataBase::MapCenter();
    ASSERT_NE(bounds, nullptr);
    EXPECT_FLOAT_EQ(bounds->Left, -10);
    EXPECT_FLOAT_EQ(bounds->Bottom, 2 - 4.69f - 4);

    eng::Entity* a = world.Find("Fighter A");
    ASSERT_NE(a, nullptr);
    EXPECT_FLOAT_EQ(a->Get<Base>()->MaxHealth, 50);
    eng::Entity* b = world.Find("Fighter B");
    EXPECT_EQ(b->transform().LocalScale().x, -1);  // faces its walking direction
    EXPECT_FLOAT_EQ(DataBase::NormalBar(), 0);
    EXPECT_FLOAT_EQ(DataBase::PlayerHealthBar(), 1);
}

TEST_F(TestWorldTest, ListsEverySoundKeyAndTheSealMark) {
    LoadScene("TestWorld");
    Frames(1);
    AudioCenter* sound = DataBase::AudioCenter();
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->isinit);
    EXPECT_EQ(sound->AudioClips.size(), 20u);  // the 13 keys of the fighters and the 7 of the attack clips
    for (const auto& [key, clip] : sound->AudioClips) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(audio.Clips().Has(key));  // every key is in content/sounds
    }
    ASSERT_EQ(DataBase::AllFx().count("封"), 1u);

    // A seal in the stage spawns the real mark.
    Base* a = world.Find("Fighter A")->Get<Base>();
    a->Seal(true);
    EXPECT_NE(world.Find("封"), nullptr);
    Seconds(2.1);
    EXPECT_FALSE(a->Seal());
    EXPECT_EQ(world.Find("封"), nullptr);
}
