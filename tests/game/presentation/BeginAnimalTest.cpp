/*
 * Plays the intro on a small rig and checks its timeline: two sounds at 4 s, then at 4.4 s the
 * player, a smoke puff and a flying car appear and the rig is removed. The director takes its
 * templates from the DataCenter's catalogue, which stays empty until a test calls Catalogue. Times
 * in the tests run from the first frame, so successive Seconds calls add up.
 */
#include "game/presentation/BeginAnimal.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/scene/Template.h"
#include "game/presentation/AudioCenter.h"
#include "game/world/DataCenter.h"
#include "tests/game/GameFixture.h"

namespace {

constexpr const char* kThud = "19_sound_Ground4.wav";
constexpr const char* kPunch = "14_sound_HardPunch3.wav";

// The intro rig: the director on a child of the rig, 1 right of it; the spawn
// point elsewhere. The catalogue's "Player" is a stand-in with the player's
// animator that names its root otherwise, so the renaming shows.
struct BeginAnimalTest : test::GameFixture {
    DataCenter* dc = Make("DataCenter")->Add<DataCenter>();
    AudioCenter* sounds = Make("AudioCenter")->Add<AudioCenter>();
    eng::Entity* rig = Make("Rig", {10, -10, -5});
    eng::Entity* spawn = Make("Spawnpos", {20, -11.6f, -5.8f});
    eng::CodeTemplate flycar{"flycar", {}};
    eng::CodeTemplate smoke{"拳头烟雾", {}};
    eng::CodeTemplate fighter{"Player", [](eng::World&, eng::Entity& root) {
                                  root.SetName("Player(Clone)");
                                  root.Add<eng::Animator>()->SetController("Player");
                              }};

    void SetUp() override {
        sounds->Audios = {{kThud}, {kPunch}};
        eng::Entity* director = world.CreateEntity("Director", rig);
        // The rig stands at x 10, so the director's world position is x 11, which is where the
        // car's flight begins.
        director->transform().SetLocalPosition({1, 0, 0});
        director->Add<BeginAnimal>()->Spawnpos = spawn;
    }
    // Kept out of SetUp so that a test can run the intro with an empty catalogue.
    void Catalogue() {
        for (eng::CodeTemplate* t : {&flycar, &smoke, &fighter}) dc->AllFx[t->Name()] = t;
    }
    // Gives the position of the clip's first play in the recorded order, or -1 if it was never
    // played. As -1 sorts before any real index, an order check needs the play counts checked
    // beside it.
    int IndexOfPlay(const char* clip) const {
        const auto& plays = nullAudio->Plays();
        auto it = std::find_if(plays.begin(), plays.end(), [&](auto& p) { return p.clip == clip; });
        return it == plays.end() ? -1 : static_cast<int>(it - plays.begin());
    }
};

}  // namespace

TEST_F(BeginAnimalTest, ThudAndPunchAtFourSecondsThenThePlayer) {
    Catalogue();
    Seconds(3.95);
    EXPECT_EQ(Plays(kThud), 0);
    Seconds(0.1);
    EXPECT_EQ(Plays(kThud), 1);
    EXPECT_EQ(Plays(kPunch), 1);
    EXPECT_LT(IndexOfPlay(kThud), IndexOfPlay(kPunch));
    Seconds(0.3);  // 4.35 s
    EXPECT_EQ(world.Find("Player"), nullptr);
    EXPECT_EQ(world.Find("flycar"), nullptr);
    EXPECT_TRUE(eng::Ref<eng::Entity>(rig));
}

TEST_F(BeginAnimalTest, At4Point4SecondsThePlayerGetsOutAtTheSpawnPoint) {
    Catalogue();
    // Taken while the rig still exists; after its removal the raw pointer can no longer be used to
    // ask whether it is alive.
    eng::Ref<eng::Entity> rigRef = rig;
    Seconds(4.45);
    eng::Entity* player = world.Find("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(world.Find("Player(Clone)"), nullptr);
    EXPECT_EQ(player->transform().Position(), spawn->transform().Position());
    EXPECT_EQ(player->Get<eng::Animator>()->CurrentState(), "下车");

    eng::Entity* puff = world.Find("拳头烟雾");
    ASSERT_NE(puff, nullptr);
    // The puff appears one unit below the spawn point: -11.6 - 1 = -12.6.
    EXPECT_FLOAT_EQ(puff->transform().Position().y, -12.6f);
    EXPECT_FLOAT_EQ(puff->transform().Position().x, 20);

    eng::Entity* car = world.Find("flycar");
    ASSERT_NE(car, nullptr);
    EXPECT_NEAR(car->transform().Position().x, 11, 0.05f);  // the director's own position, barely moved
    EXPECT_FLOAT_EQ(car->transform().Position().y, -10);

    EXPECT_FALSE(rigRef);  // the rig, and the director with it, are gone

    Seconds(2.1);
    EXPECT_EQ(world.Find("拳头烟雾"), nullptr);  // the puff lives 2 s
    EXPECT_LT(car->transform().Position().x, 11 + 70);
    // This brings the clock to 8.55 s, past the end of the four-second flight begun at 4.4 s, so
    // the car rests exactly 70 units from its start.
    Seconds(2);
    EXPECT_FLOAT_EQ(car->transform().Position().x, 11 + 70);
}

TEST_F(BeginAnimalTest, TheFlyingCarSpeedsUp) {
    Catalogue();
    Seconds(4.45);
    eng::Entity* car = world.Find("flycar");
    ASSERT_NE(car, nullptr);
    Seconds(2);  // half way in time, well short of half way in distance (sine-in)
    const float x = car->transform().Position().x - 11;
    // A sine-in flight of 70 units has covered 70 * (1 - cos 45°), about 20.5, at half time, where
    // a steady one would have covered 35.
    EXPECT_GT(x, 15);
    EXPECT_LT(x, 25);
}

TEST_F(BeginAnimalTest, WithoutCatalogueEntriesTheRigStillGoes) {
    eng::Ref<eng::Entity> rigRef = rig;
    // Catalogue was not called, so no template is found; the intro must skip the missing entries
    // and still reach the removal of the rig.
    Seconds(4.5);
    EXPECT_EQ(world.Find("Player"), nullptr);
    EXPECT_FALSE(rigRef);
}
