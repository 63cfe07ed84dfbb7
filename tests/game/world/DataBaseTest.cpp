// The static facade: lazy lookups by entity name, the health bars, and safe
// answers while no registry is registered.

#include "game/world/DataBase.h"

#include <gtest/gtest.h>

#include "engine/ui/Slider.h"
#include "game/player/Player.h"
#include "game/presentation/AudioCenter.h"
#include "game/world/DataCenter.h"
#include "game/world/MapCenter.h"
#include "tests/game/GameFixture.h"

using eng::Entity;

namespace {

// The registry is added while the fixture is built, so each test body starts with DataBase::DC
// already set and can compare the facade's answers with the fields of `dc`.
struct DataBaseTest : test::GameFixture {
    DataCenter* dc = Make("DataCenter")->Add<DataCenter>();
};

}  // namespace

TEST_F(DataBaseTest, LooksUpByExactNameAndCaches) {
    // A failed lookup is not remembered: this null does not stop the same getter from finding the
    // bounds once an entity with the right name exists.
    EXPECT_EQ(DataBase::MapCenter(), nullptr);
    Make("MapCenter2")->Add<MapCenter>();
    EXPECT_EQ(DataBase::MapCenter(), nullptr);  // exact names only

    auto* bounds = Make("MapCenter")->Add<MapCenter>();
    EXPECT_EQ(DataBase::MapCenter(), bounds);
    // The facade caches in the registry's own field, so the lookup just made has filled
    // dc->MapCenter.
    EXPECT_EQ(dc->MapCenter.Get(), bounds);

    // Cached: renaming the entity does not lose it.
    bounds->entity().SetName("elsewhere");
    EXPECT_EQ(DataBase::MapCenter(), bounds);

    auto* sound = Make("AudioCenter")->Add<AudioCenter>();
    EXPECT_EQ(DataBase::AudioCenter(), sound);
    EXPECT_EQ(dc->audiocenter.Get(), sound);
}

TEST_F(DataBaseTest, LooksAgainAfterNoneOrDestruction) {
    Entity* first = Make("Player");
    auto* player = first->Add<Player>();
    EXPECT_EQ(DataBase::Player(), player);

    // Storing null empties the cache and forces a new search. `first` is renamed before the next
    // read so that only `second` still answers to "Player".
    DataBase::Player(nullptr);
    auto* second = Make("Player")->Add<Player>();
    first->SetName("old");
    EXPECT_EQ(DataBase::Player(), second);  // looked up again, by name

    DataBase::Player(player);  // the setter stores without a lookup
    EXPECT_EQ(DataBase::Player(), player);

    first->SetActive(false);  // gone before they would start
    second->entity().SetActive(false);
    world.Destroy(first);
    // The cached player dies here. The later null shows two things at once: a dead reference is
    // not handed out, and the repeated search passes over the inactive third player.
    world.Destroy(&second->entity());
    auto* third = Make("Player")->Add<Player>();
    third->entity().SetActive(false);  // only active entities are found
    Frames(1);
    EXPECT_EQ(DataBase::Player(), nullptr);
    third->entity().SetActive(true);
    EXPECT_EQ(DataBase::Player(), third);
}

TEST_F(DataBaseTest, HealthBarsAreReadAndWrittenThroughTheSliders) {
    EXPECT_EQ(DataBase::PlayerHealthBar(), 0);  // no bar yet: nothing happens
    DataBase::PlayerHealthBar(0.5f);
    auto* hp = Make("HealthBar")->Add<eng::Slider>();
    auto* enemy = Make("NormalBar")->Add<eng::Slider>();
    // Both bars were made after the failed read and are still found. Different values, 0.75 and
    // 0.25, would expose a mix-up between the two sliders.
    DataBase::PlayerHealthBar(0.75f);
    DataBase::NormalBar(0.25f);
    EXPECT_FLOAT_EQ(hp->Value(), 0.75f);
    EXPECT_FLOAT_EQ(enemy->Value(), 0.25f);
    EXPECT_FLOAT_EQ(DataBase::PlayerHealthBar(), 0.75f);
    EXPECT_FLOAT_EQ(DataBase::NormalBar(), 0.25f);
    DataBase::NormalBar(1.5f);  // the slider keeps its range
    EXPECT_FLOAT_EQ(DataBase::NormalBar(), 1);
}

TEST_F(DataBaseTest, ListAccessorsReachTheRegistry) {
    Entity* e = Make("thug");
    DataBase::AllEnemy().push_back(e);
    EXPECT_EQ(dc->allEnemy.size(), 1u);
    // The setter replaces the whole list and keeps duplicates, so the same entity twice counts as
    // two.
    DataBase::CanInteractive({e, e});
    EXPECT_EQ(dc->canInteractive.size(), 2u);
    DataBase::AllEnemy({});
    EXPECT_TRUE(dc->allEnemy.empty());
}

TEST_F(DataBaseTest, AnswersSafelyWithoutARegistry) {
    Make("MapCenter")->Add<MapCenter>();
    Make("HealthBar")->Add<eng::Slider>();
    DataBase::GameBegin = DataBase::Playerdie = DataBase::boss = DataBase::bossdie = true;
    // Reset drops the registry although its entity is still in the world. MapCenter and HealthBar
    // exist too, so the empty answers below come from the missing registry and not from a failed
    // search.
    DataBase::Reset();
    EXPECT_FALSE(DataBase::GameBegin || DataBase::Playerdie || DataBase::boss || DataBase::bossdie);
    EXPECT_EQ(DataBase::DC, nullptr);

    EXPECT_EQ(DataBase::MapCenter(), nullptr);
    EXPECT_EQ(DataBase::Player(), nullptr);
    EXPECT_EQ(DataBase::AudioCenter(), nullptr);
    EXPECT_EQ(DataBase::PlayerHealthBar(), 0);
    DataBase::PlayerHealthBar(1);
    DataBase::NormalBar(1);
    DataBase::MapCenter(nullptr);
    DataBase::AllEnemy().push_back(Make("stray"));
    EXPECT_TRUE(DataBase::AllEnemy().empty());  // nothing written there is kept
    EXPECT_TRUE(DataBase::CanInteractive().empty());
    EXPECT_TRUE(DataBase::AllFx().empty());
}

TEST_F(DataBaseTest, FlagsOutliveTheSceneUntilReset) {
    DataBase::GameBegin = true;
    DataBase::boss = true;
    // A Ref turns null when its target is destroyed, whereas the raw `dc` must not be used once
    // the new scene is loaded.
    eng::Ref<DataCenter> old = dc;
    LoadSceneText(R"({ "entities": [ { "name": "DataCenter", "components": [ { "type": "DataCenter" } ] } ] })");
    Frames(1);
    EXPECT_TRUE(DataBase::GameBegin);
    EXPECT_TRUE(DataBase::boss);
    EXPECT_EQ(old, nullptr);  // gone with its scene
    ASSERT_NE(DataBase::DC, nullptr);  // the new stage's registry took over
    EXPECT_EQ(DataBase::DC->Gametime, 1);
}
