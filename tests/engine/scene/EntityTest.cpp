#include "engine/scene/Entity.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/World.h"

namespace {

struct Fighter : eng::Behaviour {};
struct Brawler : Fighter {};
struct Boxer final : Brawler {};
struct Prop : eng::Behaviour {};

struct EntityGet : ::testing::Test {
    eng::World world{1};
};

}  // namespace

TEST_F(EntityGet, FindsAClassAndItsBasesInTheOrderAdded) {
    eng::Entity* e = world.CreateEntity("e");
    Prop* prop = e->Add<Prop>();
    Boxer* boxer = e->Add<Boxer>();
    Brawler* brawler = e->Add<Brawler>();
    EXPECT_EQ(e->Get<Prop>(), prop);
    EXPECT_EQ(e->Get<Boxer>(), boxer);
    EXPECT_EQ(e->Get<Brawler>(), boxer);  // the first that is one
    EXPECT_EQ(e->Get<Fighter>(), boxer);
    EXPECT_EQ(e->Get<eng::Behaviour>(), prop);
    EXPECT_EQ(e->GetAll<Brawler>(), (std::vector<Brawler*>{boxer, brawler}));
    EXPECT_EQ(e->GetAll<Boxer>(), (std::vector<Boxer*>{boxer}));

    // The same answers on another entity, where the table is already filled.
    eng::Entity* other = world.CreateEntity("other");
    Brawler* second = other->Add<Brawler>();
    EXPECT_EQ(other->Get<Boxer>(), nullptr);
    EXPECT_EQ(other->Get<Fighter>(), second);
    EXPECT_EQ(other->Get<Prop>(), nullptr);
}

TEST_F(EntityGet, ABehaviourAttachedAsABaseIsKnownByItsOwnClass) {
    // The content loader hands over a Behaviour pointer, not the class.
    eng::Entity* e = world.CreateEntity("e");
    std::unique_ptr<eng::Behaviour> made = std::make_unique<Boxer>();
    eng::Behaviour* b = e->Attach(std::move(made), 0);
    EXPECT_EQ(e->Get<Boxer>(), b);
    EXPECT_EQ(e->Get<Fighter>(), b);
    EXPECT_EQ(e->Get<Prop>(), nullptr);
    EXPECT_EQ(b->Kind(), eng::BehaviourTypes::Of<Boxer>());
}
