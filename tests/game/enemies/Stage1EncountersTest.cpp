// The minor enemies as the real stage places them: between the motorbikes'
// stretch and the boss arena, the fire attack's holder before the spinning
// enemy, and each skill carried by the fighter meant to hand it over.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene/Entity.h"
#include "game/enemies/BeachManBrain.h"
#include "game/enemies/Jump.h"
#include "game/enemies/RotateManBrain.h"
#include "game/enemies/minimoss.h"
#include "game/enemies/爆炸物件.h"
#include "game/player/ShieldControl.h"
#include "tests/game/GameFixture.h"

namespace {

class Stage1Encounters : public test::GameFixture {
protected:
    void SetUp() override {
        LoadScene("Stage1");
        Frames(1);
    }

    /// The first entity carrying a T, or nullptr.
    template <class T>
    T* First() const {
        T* found = nullptr;
        world.ForEachEntity([&](eng::Entity& e) {
            if (!found) found = e.Get<T>();
        });
        return found;
    }
    /// The first entity carrying a T whose fighter unlocks a skill: the
    /// encounter before the arena, not the weaker ones of the early street.
    template <class T>
    T* Holder() const {
        T* found = nullptr;
        world.ForEachEntity([&](eng::Entity& e) {
            const Base* b = e.Get<Base>();
            if (!found && b && b->haveskill != 0) found = e.Get<T>();
        });
        return found;
    }
    /// The first T past the motorbikes' stretch (the spinners of the early street unlock nothing).
    template <class T>
    T* Late() const {
        T* found = nullptr;
        world.ForEachEntity([&](eng::Entity& e) {
            if (!found && e.Get<T>() && e.transform().Position().x > 424.3f) found = e.Get<T>();
        });
        return found;
    }
    template <class T>
    int Count() const {
        int n = 0;
        world.ForEachEntity([&](eng::Entity& e) { n += e.Get<T>() ? 1 : 0; });
        return n;
    }
    static float X(const eng::Behaviour* b) { return b->transform().Position().x; }
};

TEST_F(Stage1Encounters, StandBetweenTheMotorbikesAndTheArena) {
    auto* moss = Holder<minimoss>();
    auto* spinner = Late<RotateManBrain>();
    auto* beach = First<BeachManBrain>();
    auto* stomper = Holder<Jump>();
    ASSERT_TRUE(moss && spinner && beach && stomper);
    EXPECT_GE(Count<爆炸物件>(), 1);
    for (const eng::Behaviour* b : {static_cast<eng::Behaviour*>(moss), static_cast<eng::Behaviour*>(spinner),
                                    static_cast<eng::Behaviour*>(beach), static_cast<eng::Behaviour*>(stomper),
                                    static_cast<eng::Behaviour*>(First<爆炸物件>())}) {
        EXPECT_GT(X(b), 424.3f) << b->entity().Name();
        EXPECT_LT(X(b), 503.05f) << b->entity().Name();
        const float y = b->transform().Position().y;
        EXPECT_LE(y, -5.48f) << b->entity().Name();
        EXPECT_GE(y, -16.61f) << b->entity().Name();
    }
    EXPECT_LT(X(moss), X(spinner) - 2.2f);
}

// The early street is a fight: every stretch of it, from the first thugs to
// the court, holds a fighter that attacks by itself (a fire-fist thrower, a
// spinner or a stomper) among the wanderers, and those unlock nothing.
TEST_F(Stage1Encounters, EveryEarlyStretchHoldsAnAttacker) {
    std::vector<float> attackers;
    world.ForEachEntity([&](eng::Entity& e) {
        if (!e.Get<minimoss>() && !e.Get<Jump>() && !e.Get<RotateManBrain>()) return;
        const float x = e.transform().Position().x;
        if (x < 212) {
            attackers.push_back(x);
            EXPECT_EQ(e.Get<Base>()->haveskill, 0) << e.Name();
        }
    });
    for (float from = 30; from < 190; from += 40) {
        const bool held = std::any_of(attackers.begin(), attackers.end(), [&](float x) { return x >= from && x < from + 45; });
        EXPECT_TRUE(held) << "no attacker between " << from << " and " << from + 45;
    }
}

TEST_F(Stage1Encounters, SkillsAreCarriedByTheirHolders) {
    EXPECT_EQ(Holder<minimoss>()->entity().Get<Base>()->haveskill, 1);
    EXPECT_EQ(First<BeachManBrain>()->entity().Get<Base>()->haveskill, 5);
    EXPECT_EQ(Holder<Jump>()->entity().Get<Base>()->haveskill, 12);
    EXPECT_TRUE(Late<RotateManBrain>()->entity().Get<Base>()->God);
}

// Nothing in the arena is woken by them at the warp point of the arena tests.
TEST_F(Stage1Encounters, SleepWhileThePlayerIsInTheArena) {
    for (const eng::Behaviour* b : {static_cast<eng::Behaviour*>(Holder<minimoss>()),
                                    static_cast<eng::Behaviour*>(Holder<Jump>())})
        EXPECT_LT(X(b), 470) << b->entity().Name();
}

TEST_F(Stage1Encounters, CatalogueHoldsTheirEffects) {
    for (const char* name : {"火拳", "黄环", "封印", "波", "砸击", "八卦", "传送", "无敌", "爆炸", "沙雕", "拳头火"})
        EXPECT_EQ(DataBase::AllFx().count(name), 1u) << name;
}

TEST_F(Stage1Encounters, ShieldButtonWaitsHiddenForTheSkill) {
    auto* control = First<ShieldControl>();
    ASSERT_NE(control, nullptr);
    ASSERT_NE(control->button, nullptr);
    EXPECT_EQ(control->button->Name(), "ShieldButton");
    EXPECT_FALSE(control->button->ActiveSelf());
}

}  // namespace
