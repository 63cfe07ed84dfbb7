#include "engine/scene/Entity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/scene/World.h"

namespace {

struct Fighter : eng::Behaviour {};
struct Brawler : Fighter {};
struct Boxer final : Brawler {};
struct Prop : eng::Behaviour {};
struct Kicker : Fighter {};  // only ever made after the world has been asked for Fighters
struct Referee : eng::Behaviour {};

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

TEST_F(EntityGet, TheWorldListsLiveBehavioursByClassAndForgetsDestroyedOnes) {
    eng::Entity* a = world.CreateEntity("a");
    eng::Entity* b = world.CreateEntity("b");
    eng::Entity* c = world.CreateEntity("c");
    Boxer* boxerA = a->Add<Boxer>();
    Brawler* brawlerB = b->Add<Brawler>();
    Boxer* boxerC = c->Add<Boxer>();
    std::unique_ptr<eng::Behaviour> loaded = std::make_unique<Boxer>();
    auto* boxerB = static_cast<Boxer*>(b->Attach(std::move(loaded), 0));  // the content loader's path
    c->Add<Prop>();

    auto listed = [&]<class T>() {
        std::vector<eng::Behaviour*> out;
        world.ForEachBehaviour<T>([&](T& t) { out.push_back(&t); });
        std::sort(out.begin(), out.end());
        return out;
    };
    auto sorted = [](std::vector<eng::Behaviour*> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    EXPECT_EQ(listed.operator()<Fighter>(), sorted({boxerA, brawlerB, boxerC, boxerB}));
    EXPECT_EQ(listed.operator()<Boxer>(), sorted({boxerA, boxerC, boxerB}));

    // The first destroyed moves the last into its place; that one must still be
    // found, and forgotten in turn when its own entity goes.
    world.Destroy(a);
    world.Frame(1.0 / 60);
    EXPECT_EQ(listed.operator()<Boxer>(), sorted({boxerC, boxerB}));
    world.Destroy(b);
    world.Frame(1.0 / 60);
    EXPECT_EQ(listed.operator()<Fighter>(), sorted({boxerC}));
    EXPECT_EQ(listed.operator()<Prop>().size(), 1u);
}

TEST_F(EntityGet, TheListByClassFollowsClassesThatComeGoAndComeBack) {
    // Which classes are a T is kept between calls: it must follow a class seen
    // for the first time, a class whose last behaviour went, and one that came back.
    auto count = [&]<class T>() {
        int n = 0;
        world.ForEachBehaviour<T>([&](T&) { ++n; });
        return n;
    };
    eng::Entity* a = world.CreateEntity("a");
    a->Add<Brawler>();
    EXPECT_EQ(count.operator()<Fighter>(), 1);

    eng::Entity* b = world.CreateEntity("b");
    b->Add<Kicker>();  // a class new to the world
    EXPECT_EQ(count.operator()<Fighter>(), 2);

    world.Destroy(a);  // the last Brawler
    world.Frame(1.0 / 60);
    EXPECT_EQ(count.operator()<Fighter>(), 1);
    EXPECT_EQ(count.operator()<Brawler>(), 0);

    world.CreateEntity("c")->Add<Brawler>();
    world.CreateEntity("d")->Add<Boxer>();
    EXPECT_EQ(count.operator()<Brawler>(), 2);
    EXPECT_EQ(count.operator()<Fighter>(), 3);

    // Asking for another class while walking one (its first time asked) leaves the walk whole.
    world.CreateEntity("e")->Add<Referee>();
    int fighters = 0, refereesSeen = 0;
    world.ForEachBehaviour<Fighter>([&](Fighter&) {
        ++fighters;
        refereesSeen += count.operator()<Referee>();
    });
    EXPECT_EQ(fighters, 3);
    EXPECT_EQ(refereesSeen, 3);
}
