#include "game/presentation/MyCamera.h"

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Template.h"
#include "game/fighters/Base.h"
#include "game/player/Player.h"
#include "game/presentation/AudioCenter.h"
#include "game/world/DataBase.h"
#include "game/world/DataCenter.h"
#include "tests/game/GameFixture.h"

namespace {

// A main camera with MyCamera and its two music sources, a registry, and a
// player stand-in: a Player behaviour that never starts, so tests set the
// flags and move it by hand.
struct MyCameraTest : test::GameFixture {
    DataCenter* dc = Make("DataCenter")->Add<DataCenter>();
    eng::Entity* camEntity = Make("Main Camera", {0, -8, -10});
    eng::Camera* cam = camEntity->Add<eng::Camera>();
    MyCamera* my = nullptr;
    eng::AudioSource* normal = nullptr;
    eng::AudioSource* bossMusic = nullptr;
    Player* player = nullptr;
    int bossesBuilt = 0;

    // The boss as the reveal needs it: a fighter, an animator with "fly", and a
    // hidden first child with a sprite.
    eng::CodeTemplate bossTemplate{"Boss", [this](eng::World& w, eng::Entity& root) {
                                       ++bossesBuilt;
                                       root.Add<Base>()->health = 300;
                                       root.Add<eng::Animator>()->SetController("Boss");
                                       eng::Entity* aura = w.CreateEntity("aura", &root);
                                       aura->Add<eng::Sprite>();
                                       aura->SetActive(false);
                                   }};

    void SetUp() override {
        Make("AudioCenter")->Add<AudioCenter>()->Audios = {{"直升机"}};
        cam->orthographicSize = 10;
        normal = Make("StageMusic")->Add<eng::AudioSource>();
        normal->loop = true;
        normal->SetClip("music_stage");
        normal->Play();
        bossMusic = Make("ArenaMusic")->Add<eng::AudioSource>();
        bossMusic->playOnAwake = false;
        bossMusic->loop = true;
        bossMusic->SetClip("music_boss");
        my = camEntity->Add<MyCamera>();
        my->normalmusic = normal;
        my->bossmusic = bossMusic;
    }

    void AddBossToCatalogue() { dc->AllFx["Boss"] = &bossTemplate; }

    Player* AddPlayer(eng::Vec3 pos) {
        eng::Entity* e = Make("Player", pos);
        player = e->Add<Player>();
        player->SetEnabled(false);
        return player;
    }

    /// Runs frames until one more fixed step has run.
    void Step() {
        const uint64_t before = world.Time().fixedStepCount;
        while (world.Time().fixedStepCount == before) Frames(1);
    }

    eng::Vec3 CamPos() const { return camEntity->transform().Position(); }
    eng::Entity* Boss() const { return my->RevealedBoss(); }

    /// The fight has begun with the player at `pos`; the camera has taken one step.
    void BeginFight(eng::Vec3 pos) {
        AddPlayer(pos);
        DataBase::GameBegin = true;
        Step();
    }
};

}  // namespace

// ---- Intro ----

TEST_F(MyCameraTest, IntroTrailsTheCarAndNeverMovesBack) {
    eng::Entity* car = Make("汽车", {5, 3, 1});
    Step();
    EXPECT_EQ(CamPos(), (eng::Vec3{5, -8, -10}));  // y and z kept

    car->transform().SetPosition({3, 3, 1});
    Step();
    EXPECT_FLOAT_EQ(CamPos().x, 5);

    car->transform().SetPosition({9, 3, 1});
    Step();
    EXPECT_FLOAT_EQ(CamPos().x, 9);
}

TEST_F(MyCameraTest, IntroWithoutTheCarLeavesTheCameraStill) {
    Step();
    EXPECT_EQ(CamPos(), (eng::Vec3{0, -8, -10}));
}

TEST_F(MyCameraTest, IntroCarDestroyedLeavesTheCameraWhereItWas) {
    eng::Entity* car = Make("汽车", {5, 3, 1});
    Step();
    world.Destroy(car);
    Make("汽车", {20, 3, 1});  // a later car of the same name is not the one found at start
    Step();
    Step();
    EXPECT_FLOAT_EQ(CamPos().x, 5);
}

// ---- Play ----

TEST_F(MyCameraTest, FollowsThePlayerUntilALookPointHoldsIt) {
    BeginFight({40, -4, -2});
    EXPECT_FLOAT_EQ(CamPos().x, 40);
    EXPECT_FLOAT_EQ(CamPos().y, -8);  // outside the band the height is kept

    my->lookpos = {30, -11, 0};
    for (float x : {45.0f, 20.0f}) {
        player->transform().SetPosition({x, -4, -2});
        Step();
        EXPECT_FLOAT_EQ(CamPos().x, 30) << "player at " << x;
    }

    my->lookpos = {0, 0, 0};
    Step();
    EXPECT_FLOAT_EQ(CamPos().x, 20);
}

TEST_F(MyCameraTest, ALookPointWithinTheEqualityToleranceOfNoneCountsAsNone) {
    BeginFight({40, -4, -2});
    my->lookpos = {0.000009f, 0, 0};
    Step();
    EXPECT_FLOAT_EQ(CamPos().x, 40);
}

TEST_F(MyCameraTest, FollowsThePlayersHeightOnlyStrictlyInsideTheBand) {
    struct Case {
        float playerY;
        float cameraY;
    } cases[] = {{-12.96f, -8}, {-11.21185f, -8}, {-12, -8.59f}, {-11.5f, -8.09f}, {-14, -8}};
    BeginFight({10, -4, 0});
    for (const Case& c : cases) {
        camEntity->transform().SetPosition({0, -8, -10});
        player->transform().SetPosition({10, c.playerY, 0});
        Step();
        EXPECT_FLOAT_EQ(CamPos().y, c.cameraY) << "player y " << c.playerY;
        EXPECT_FLOAT_EQ(CamPos().z, -10);
    }
}

// ---- Boss reveal ----

TEST_F(MyCameraTest, TheRevealStartsFromLookPointsAt514Point8) {
    struct Case {
        float lookX;
        bool reveals;
    } cases[] = {{514.79f, false}, {514.8f, true}, {600, true}};
    BeginFight({505, -4, -2});
    for (const Case& c : cases) {
        DataBase::boss = false;
        my->lookpos = {c.lookX, -11, 0};
        camEntity->transform().SetPosition({500, -8, -10});
        Step();
        EXPECT_EQ(DataBase::boss, c.reveals) << "look point x " << c.lookX;
        // The reveal does not move the camera to the look point.
        EXPECT_FLOAT_EQ(CamPos().x, c.reveals ? 500 : c.lookX) << "look point x " << c.lookX;
    }
}

TEST_F(MyCameraTest, TheRevealRunsOnceAndFreezesTheCameraForGood) {
    AddBossToCatalogue();
    BeginFight({505, -12, -6});
    const eng::Vec3 before = CamPos();
    my->lookpos = {515, -11, 0};
    Step();
    ASSERT_TRUE(DataBase::boss);
    EXPECT_EQ(bossesBuilt, 1);

    // The look point stays beyond 514.8, and then points elsewhere: nothing more.
    Seconds(1);
    my->lookpos = {0, 0, 0};
    player->transform().SetPosition({300, -12, -6});
    Seconds(1);
    my->lookpos = {200, -11, 0};
    Seconds(1);
    EXPECT_EQ(bossesBuilt, 1);
    EXPECT_EQ(Plays("直升机"), 1);
    EXPECT_FLOAT_EQ(CamPos().x, before.x);
    EXPECT_FLOAT_EQ(CamPos().y, before.y);
}

TEST_F(MyCameraTest, TheRevealBringsTheBossInHeldThenHandsItOver) {
    AddBossToCatalogue();
    BeginFight({516, -12, -6});
    player->FlyState = true;
    my->lookpos = {515, -11, 0};
    Step();

    // Step 1, at once.
    eng::Entity* boss = Boss();
    ASSERT_NE(boss, nullptr);
    Base* fighter = boss->Get<Base>();
    EXPECT_TRUE(fighter->isstop);
    EXPECT_EQ(boss->Get<eng::Animator>()->CurrentState(), "fly");
    EXPECT_FALSE(player->FlyState);
    EXPECT_EQ(Plays("直升机"), 1);
    EXPECT_FALSE(normal->IsPlaying());
    EXPECT_TRUE(bossMusic->IsPlaying());
    EXPECT_NEAR(boss->transform().Position().y, MyCamera::kBossEntry.y, 0.5f);  // starts high, at the entry point
    EXPECT_FALSE(boss->transform().Child(0)->ActiveSelf());

    Seconds(1.05);
    EXPECT_FLOAT_EQ(cam->orthographicSize, MyCamera::kRevealSize);

    // Step 2: after 2 s the first child shows, fading in from nothing.
    Seconds(1.05);
    eng::Entity* aura = boss->transform().Child(0);
    ASSERT_TRUE(aura->ActiveSelf());
    EXPECT_LT(aura->Get<eng::Sprite>()->Alpha(), 0.2f);
    EXPECT_TRUE(fighter->isstop);

    Seconds(1.7);  // 3.8 s in
    EXPECT_TRUE(fighter->isstop);

    // Step 3: 4 s in, the moves are done and the boss is free.
    Seconds(0.3);
    EXPECT_FLOAT_EQ(aura->Get<eng::Sprite>()->Alpha(), 1);
    EXPECT_FALSE(fighter->isstop);
    const eng::Vec3 b = boss->transform().Position();
    EXPECT_FLOAT_EQ(b.x, MyCamera::kBossMark.x);
    EXPECT_FLOAT_EQ(b.y, MyCamera::kBossMark.y);
    const eng::Vec3 p = player->transform().Position();
    EXPECT_FLOAT_EQ(p.x, MyCamera::kPlayerMark.x);
    EXPECT_FLOAT_EQ(p.y, MyCamera::kPlayerMark.y);
}

TEST_F(MyCameraTest, ARevealWithoutABossTemplateStillSwitchesTheMusic) {
    BeginFight({516, -12, -6});
    my->lookpos = {515, -11, 0};
    Step();
    EXPECT_TRUE(DataBase::boss);
    EXPECT_EQ(Boss(), nullptr);
    EXPECT_TRUE(bossMusic->IsPlaying());
    Seconds(5);  // the rest of the routine finds no boss and ends quietly
    EXPECT_FALSE(normal->IsPlaying());
}

TEST_F(MyCameraTest, ABossKilledDuringTheRevealEndsItQuietly) {
    AddBossToCatalogue();
    BeginFight({516, -12, -6});
    my->lookpos = {515, -11, 0};
    Step();
    ASSERT_NE(Boss(), nullptr);
    world.Destroy(Boss());
    Seconds(5);
    EXPECT_EQ(Boss(), nullptr);
    EXPECT_TRUE(DataBase::boss);
}
