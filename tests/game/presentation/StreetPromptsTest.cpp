// The first-time prompts on the real stage: each comes up when its encounter
// first needs it, goes once it is done, and does not come back.

#include "game/presentation/StreetPrompts.h"

#include <gtest/gtest.h>

#include "engine/scene/Entity.h"
#include "engine/ui/Text.h"
#include "game/enemies/football.h"
#include "game/fighters/Interactive.h"
#include "game/player/Player.h"
#include "game/world/DataBase.h"
#include "tests/game/GameFixture.h"

namespace {

struct StreetPromptsTest : test::GameFixture {
    StreetPrompts* prompts = nullptr;

    void SetUp() override {
        LoadScene("Stage1");
        Frames(1);
        prompts = world.Find("Prompts")->Get<StreetPrompts>();
        // The intro car, the brawler's stepping out and its 3 s intro.
        for (int i = 0; i < 60 * 10 && !(Player::instance && Player::instance->animaover); ++i) Frames(1);
        ASSERT_TRUE(Player::instance && Player::instance->animaover);
    }
    Player& P() { return *Player::instance.Get(); }
    std::string Said() { return prompts->label->text; }
    bool Up() { return prompts->backing->ActiveSelf(); }
    void PutPlayer(float x) { P().transform().SetPosition({x, -11.6f, -5.8f}); }
    /// Puts the player by the football squad and waits until all of it is up.
    const football* MeetTheSquad() {
        PutPlayer(100);
        const football* ball = world.Find("足球")->Get<football>();
        for (int i = 0; i < 60 * 5 && !ball->isallrepare; ++i) Frames(1);
        Frames(2);
        return ball;
    }
};

TEST_F(StreetPromptsTest, TheSwordPromptComesWithTheSwordAndGoesWithFlight) {
    PutPlayer(300);
    Frames(10);
    EXPECT_FALSE(Up());
    eng::Entity* sword = world.Instantiate(Template("Sword"));
    sword->transform().SetPosition({306, -11.6f, -5.8f});
    Frames(2);
    ASSERT_TRUE(Up());
    EXPECT_EQ(Said(), prompts->swordText);
    P().StartRoutine(P().Fly());
    Frames(2);
    EXPECT_FALSE(Up());
    // Shown once a run: a second sword gets no prompt.
    P().FlyState = false;
    world.Instantiate(Template("Sword"))->transform().SetPosition({310, -11.6f, -5.8f});
    Frames(2);
    EXPECT_FALSE(Up());
}

TEST_F(StreetPromptsTest, TheBallPromptComesWhenTheSquadIsUpAndGoesAtTheFirstFootballerHurt) {
    const football* ball = MeetTheSquad();
    ASSERT_TRUE(Up());
    EXPECT_EQ(Said(), prompts->ballText);
    ball->footballer[0]->Get<Base>()->GetAttack(5, &P().entity());
    Frames(2);
    EXPECT_FALSE(Up());
    EXPECT_TRUE(prompts->Shown(StreetPrompts::Topic::Ball));
}

TEST_F(StreetPromptsTest, APromptLeftUndoneGoesAfterItsTime) {
    MeetTheSquad();
    ASSERT_TRUE(Up());
    Seconds(prompts->showFor + 0.1);
    EXPECT_FALSE(Up());
}

}  // namespace
