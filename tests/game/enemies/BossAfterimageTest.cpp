// boss残影: fading copies trail the boss only while it dodges.

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Template.h"
#include "game/enemies/boss残影.h"
#include "tests/game/enemies/BossWorld.h"

namespace {

class BossAfterimageTest : public test::BossWorld {
protected:
    void SetUp() override {
        BuildArena();
        player = MakeStandIn({510, -11, -5.5f});
        boss = SpawnBoss({530, -11, -5.5f});
        HoldDraw(boss);
        Frames(1);
    }

    // A copy that has faded to alpha 0 still counts until it is destroyed. The pointers are raw,
    // so take a new list after stepping the world.
    std::vector<eng::Entity*> Copies() const {
        std::vector<eng::Entity*> out;
        world.ForEachEntity([&](eng::Entity& e) {
            if (e.Name() == "BossShadow") out.push_back(&e);
        });
        return out;
    }

    test::StandInPlayer* player = nullptr;
    Boss* boss = nullptr;
};

TEST_F(BossAfterimageTest, NoCopiesUnlessDodging) {
    Seconds(1);
    EXPECT_TRUE(Copies().empty());
}

TEST_F(BossAfterimageTest, DodgeLeavesOneFadingCopyAFrameThatGoesHalfASecondLater) {
    Call(boss, "闪避");
    Frames(1);
    std::vector<eng::Entity*> first = Copies();
    ASSERT_EQ(first.size(), 1u);
    // Same depth line as the player, so z stays put through the dodge.
    EXPECT_NEAR(first[0]->transform().Position().z, -5.5f + 0.01f, 1e-5);
    // The Ref reads as null once the copy is destroyed, where a raw pointer would dangle.
    eng::Ref<eng::Entity> oldest(first[0]);
    eng::Sprite* sprite = first[0]->Get<eng::Sprite>();
    Frames(9);
    EXPECT_EQ(Copies().size(), 10u);  // at most one per frame
    EXPECT_NEAR(sprite->Alpha(), 0, 1e-4);  // faded over 0.1 s
    // Nine and twenty frames make the copy about 0.48 s old, just short of its half second; two
    // more take it past.
    Frames(20);
    EXPECT_NE(oldest, nullptr);
    Frames(2);  // 0.5 s after it appeared
    EXPECT_EQ(oldest, nullptr);

    Seconds(1);  // the dodge is over: no new ones, the last gone soon after
    EXPECT_FALSE(Brain(boss).正在闪避);
    Seconds(0.55);
    EXPECT_TRUE(Copies().empty());
}

TEST_F(BossAfterimageTest, CopyIsMirroredOnlyWhenTheBossWalksLeft) {
    struct Case {
        float x;
        bool flipped;
    };
    // At -0.5 the direction is leftward too, yet no flip is expected, so the sign alone does not
    // decide.
    for (const Case& c : {Case{-1, true}, Case{1, false}, Case{0, false}, Case{-0.5f, false}}) {
        SCOPED_TRACE(c.x);
        boss->Direction = {c.x, 0, 0};
        Brain(boss).正在闪避 = true;
        Frames(1);
        Brain(boss).正在闪避 = false;
        std::vector<eng::Entity*> copies = Copies();
        ASSERT_FALSE(copies.empty());
        EXPECT_EQ(copies.back()->Get<eng::Sprite>()->flipX, c.flipped);
        // Outlasts the half second a copy lives, so the next case sees only its own.
        Seconds(0.6);
    }
}

TEST_F(BossAfterimageTest, NeedsABossBrainAndAShadow) {
    const eng::Template& shadow = Template("BossShadow");
    struct Case {
        const char* name;
        bool brain;
        const eng::Template* shadow;
    };
    for (const Case& c : {Case{"no brain", false, &shadow}, Case{"no shadow", true, nullptr}}) {
        SCOPED_TRACE(c.name);
        eng::Entity* e = Make("Boss stand-in");
        e->Add<Boss>()->health = 10;
        if (c.brain) e->Add<BossBrain>();
        e->Add<boss残影>()->shadow = c.shadow;
        EXPECT_THROW(Frames(1), std::runtime_error);
        world.Destroy(e);
        Frames(1);
    }
}

}  // namespace
