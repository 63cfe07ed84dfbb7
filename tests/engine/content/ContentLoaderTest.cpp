/*
 * Drives ContentLoader from JSON text to live entities: a test writes scenes and templates into a
 * temporary folder, loads a scene into a World and inspects the entities, components and
 * references that result. The fixture's Load is the usual path, and templates are written before
 * it is called because it builds the loader over the folder. The Everything behaviour supplies
 * fields of many kinds and counts its Awake calls, which is how the tests see that checking a
 * scene, or failing to load one, wakes nothing.
 */
#include "engine/content/ContentLoader.h"

#include <gtest/gtest.h>

#include "engine/content/ContentError.h"
#include "tests/engine/content/ContentTestTypes.h"

using eng::Camera;
using eng::ContentError;
using eng::ContentLoader;
using eng::Entity;
using eng::Sprite;
using eng::Vec3;
using eng::World;
using test::Everything;
using test::TempContent;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Members are destroyed in reverse order, so the loader goes first, then the world, and the folder
// on disk is removed last. Keep content declared ahead of the others.
struct ContentLoaderTest : ::testing::Test {
    TempContent content{"loader"};
    eng::AssetCatalog assets = test::TestAssets();
    World world{1};

    // Loads the scene text as scenes/<name>.json the way the game does.
    void Load(const std::string& sceneText, const std::string& name = "S") {
        content.Write("scenes/" + name + ".json", sceneText);
        // A new loader is made on each call, after the scene file is written, so it sees that file
        // in a folder that has no index.
        loader = std::make_unique<ContentLoader>(eng::ContentFiles(content.Root()), assets, test::TestRegistry());
        loader->Install(world);
        world.LoadScene(name);
        // LoadScene only asks for the scene. This carries the request out at once, so a test can
        // look at the entities before any frame has run.
        world.LoadPendingScene();
    }
    Entity* Find(const std::string& name) {
        Entity* e = world.Find(name);
        // Records a failure but still returns null, because gtest's ASSERT macros work only in
        // functions returning void. A test that must stop here needs its own ASSERT.
        EXPECT_NE(e, nullptr) << name;
        return e;
    }
    std::unique_ptr<ContentLoader> loader;
};

}  // namespace

// The first thing to read: a one-entity scene is loaded, stepped, and looked at.
TEST_F(ContentLoaderTest, LoadsTinySceneAndStepsIt) {
    Load(R"({ "entities": [
        { "name": "Crate", "tag": "Prop", "position": [1.5, -2, 3], "scale": [-1, 1, 1],
          "components": [ { "type": "Sprite", "image": "box", "color": [1, 0.5, 0, 0.25],
                            "flipX": true, "sortingOrder": 7 } ] } ] })");
    // One frame is stepped first because the last check asks whether the sprite has started.
    world.Frame(kFrame);

    Entity* crate = Find("Crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->Tag(), "Prop");
    EXPECT_EQ(crate->transform().Position(), Vec3(1.5f, -2, 3));
    EXPECT_EQ(crate->transform().LocalScale(), Vec3(-1, 1, 1));
    Sprite* s = crate->Get<Sprite>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->image, "box");
    EXPECT_EQ(s->color, (eng::Color{1, 0.5f, 0, 0.25f}));
    EXPECT_TRUE(s->flipX);
    EXPECT_EQ(s->sortingOrder, 7);
    EXPECT_TRUE(s->Started());
}

TEST_F(ContentLoaderTest, BindsEveryFieldKind) {
    content.Write("templates/Fx.json", R"({ "name": "Spark" })");
    // Holder stands ahead of Pic and Cam, which it refers to, so its references cannot depend on
    // file order. Some values are given in short form: point has two numbers and tint three.
    Load(R"({ "entities": [
        { "name": "Holder", "components": [ { "type": "Everything",
            "flag": true, "count": -3, "speed": 2, "label": "hi \u00e9", "offset": [1, 2], "point": [1, 2],
            "tint": [0.1, 0.2, 0.3], "effect": {"template": "Spark"}, "icon": "ball", "sound": "hit",
            "controller": "fighter", "target": {"ref": "Cam"}, "sprite": {"ref": "Pic"},
            "counts": [1, 2, 3], "points": [[0, 1, 2], [3, 4]], "effects": [{"template": "Spark"}, null],
            "targets": [{"ref": "Pic"}, {"ref": "Cam"}, null], "cameras": [{"ref": "Cam"}], "sounds": ["hit", "hit"] } ] },
        { "name": "Pic", "components": [ { "type": "Sprite", "image": "" } ] },
        { "name": "Cam", "position": [0, 0, -10],
          "components": [ { "type": "Camera", "orthographicSize": 6, "main": false } ] } ] })");

    Everything* h = Find("Holder")->Get<Everything>();
    ASSERT_NE(h, nullptr);
    Entity* pic = Find("Pic");
    Entity* cam = Find("Cam");
    EXPECT_TRUE(h->flag);
    EXPECT_EQ(h->count, -3);
    EXPECT_FLOAT_EQ(h->speed, 2);
    EXPECT_EQ(h->label, "hi \xc3\xa9");
    EXPECT_EQ(h->offset, (eng::Vec2{1, 2}));
    // Two numbers fill x and y and leave z at 0; in the same way the three numbers of tint below
    // get an alpha of 1.
    EXPECT_EQ(h->point, Vec3(1, 2, 0));
    EXPECT_EQ(h->tint, (eng::Color{0.1f, 0.2f, 0.3f, 1}));
    ASSERT_NE(h->effect, nullptr);
    EXPECT_EQ(h->effect->Name(), "Spark");
    // Compares pointers: the field holds the loader's own template, not a copy of it.
    EXPECT_EQ(h->effect, loader->Templates().Find("Spark"));
    EXPECT_EQ(h->icon.name, "ball");
    EXPECT_EQ(h->sound.name, "hit");
    EXPECT_EQ(h->controller.name, "fighter");
    EXPECT_EQ(h->target.Get(), cam);  // a reference forwards in the file
    // The reference names an entity, but the field's type is Sprite, so it resolves to that
    // entity's Sprite component.
    EXPECT_EQ(h->sprite.Get(), pic->Get<Sprite>());
    EXPECT_EQ(h->counts, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(h->points, (std::vector<Vec3>{{0, 1, 2}, {3, 4, 0}}));
    // A null in a list keeps its place as an empty element and is not dropped.
    EXPECT_EQ(h->effects, (std::vector<eng::TemplateRef>{loader->Templates().Find("Spark"), nullptr}));
    ASSERT_EQ(h->targets.size(), 3u);
    EXPECT_EQ(h->targets[0].Get(), pic);
    EXPECT_EQ(h->targets[1].Get(), cam);
    EXPECT_EQ(h->targets[2], nullptr);
    ASSERT_EQ(h->cameras.size(), 1u);
    EXPECT_EQ(h->cameras[0].Get(), cam->Get<Camera>());
    ASSERT_EQ(h->sounds.size(), 2u);
    EXPECT_EQ(h->sounds[1].name, "hit");
    EXPECT_FLOAT_EQ(cam->Get<Camera>()->orthographicSize, 6);
    EXPECT_FALSE(cam->Get<Camera>()->main);
    EXPECT_EQ(pic->Get<Sprite>()->image, "");
}

TEST_F(ContentLoaderTest, KeepsChildOrderAndResolvesPathsByNameOrIndex) {
    // Each step of a path is tried as a child's name and then as an index. Spawner's children are
    // C, A, B, "0" and Seven, so "Spawner/2" has no name to match and gives the third child, B,
    // while "Spawner/1/Deep" goes through A at index 1 to its child Deep.
    Load(R"({ "entities": [
        { "name": "Refs", "components": [ { "type": "Everything", "targets": [
            {"ref": "Spawner/0"}, {"ref": "Spawner/2"}, {"ref": "Spawner/B"}, {"ref": "Spawner/1/Deep"},
            {"ref": "1"}, {"ref": "Spawner/Seven"} ] } ] },
        { "name": "Spawner", "children": [
            { "name": "C" }, { "name": "A", "children": [ { "name": "Deep" } ] }, { "name": "B" },
            { "name": "0" }, { "name": "Seven", "rotation": [0, 0, 90] } ] } ] })");

    Entity* spawner = Find("Spawner");
    ASSERT_EQ(spawner->transform().ChildCount(), 5);
    std::vector<std::string> order;
    for (Entity* c : spawner->transform().Children()) order.push_back(c->Name());
    EXPECT_EQ(order, (std::vector<std::string>{"C", "A", "B", "0", "Seven"}));

    auto& t = Find("Refs")->Get<Everything>()->targets;
    ASSERT_EQ(t.size(), 6u);
    // A child named "0" is found by name before index 0 is tried.
    EXPECT_EQ(t[0]->Name(), "0");
    EXPECT_EQ(t[1]->Name(), "B");
    EXPECT_EQ(t[2]->Name(), "B");
    EXPECT_EQ(t[3]->Name(), "Deep");
    EXPECT_EQ(t[4].Get(), spawner);  // index among the scene's roots
    // Only Seven has a rotation, so the angle confirms that the right child was found.
    EXPECT_FLOAT_EQ(t[5]->transform().LocalEulerAngles().z, 90);
}

TEST_F(ContentLoaderTest, ReferencesMayFormCycles) {
    Load(R"({ "entities": [
        { "name": "A", "components": [ { "type": "Everything", "target": {"ref": "B"} } ] },
        { "name": "B", "components": [ { "type": "Everything", "target": {"ref": "A"} } ] } ] })");
    // Whichever of the two is bound first points at one that is bound later, so references need
    // both entities to exist beforehand.
    EXPECT_EQ(Find("A")->Get<Everything>()->target.Get(), Find("B"));
    EXPECT_EQ(Find("B")->Get<Everything>()->target.Get(), Find("A"));
}

TEST_F(ContentLoaderTest, InactiveEntitiesAndDisabledComponentsStayAsleep) {
    Load(R"({ "entities": [
        { "name": "Off", "active": false, "children": [ { "name": "Kid", "components": [ { "type": "Everything" } ] } ],
          "components": [ { "type": "Everything" } ] },
        { "name": "On", "components": [ { "type": "Everything", "enabled": false }, { "type": "Sprite" } ] } ] })");
    world.Frame(kFrame);

    EXPECT_EQ(world.Find("Off"), nullptr);  // Find sees active entities only
    Entity* on = Find("On");
    ASSERT_EQ(on->Behaviours().size(), 2u);
    EXPECT_FALSE(on->Get<Everything>()->Enabled());
    // The entity is active and a frame has run, so only the disabled flag holds this one back; the
    // Sprite beside it did start.
    EXPECT_FALSE(on->Get<Everything>()->Started());
    EXPECT_TRUE(on->Get<Sprite>()->Started());
    Entity* off = nullptr;
    // Walks the entities directly, since this walk includes the inactive ones that Find leaves
    // out.
    world.ForEachEntity([&](Entity& e) {
        if (e.Name() == "Off") off = &e;
    });
    ASSERT_NE(off, nullptr);
    EXPECT_FALSE(off->ActiveSelf());
    EXPECT_EQ(off->Get<Everything>()->awakeCalls, 0);
    // Kid is not switched off itself; it is inactive through its parent.
    EXPECT_FALSE(off->transform().Child(0)->ActiveInHierarchy());
    // Waking happens inside this call: awakeCalls goes from 0 to 1 without another frame.
    off->SetActive(true);
    EXPECT_EQ(off->Get<Everything>()->awakeCalls, 1);
}

TEST_F(ContentLoaderTest, PlacesTemplateInstancesWithOverrides) {
    // The reference to Hitbox is written relative to the template's own root, so it has to be
    // resolved anew for each instance.
    content.Write("templates/Enemy.json", R"({ "name": "Enemy", "tag": "Enemy", "position": [5, 5, 5],
        "components": [ { "type": "Sprite", "image": "box", "sortingOrder": 2 },
                        { "type": "Everything", "target": {"ref": "Hitbox"}, "count": 1 } ],
        "children": [ { "name": "Hitbox", "components": [ { "type": "Sprite", "image": "ball" } ] } ] })");
    // Boss names a Sprite, which the template already has, so the new values are laid over that
    // component; Camera is not in the template and is added. Two components from the template plus
    // Camera make the three counted below.
    Load(R"({ "entities": [
        { "template": "Enemy" },
        { "template": "Enemy", "name": "Boss", "position": [1, 0, 0], "scale": [2, 2, 1], "tag": "Boss",
          "components": [ { "type": "Sprite", "sortingOrder": 9 }, { "type": "Camera" } ],
          "children": [ { "name": "Crown" } ] },
        { "name": "Watcher", "components": [ { "type": "Everything", "target": {"ref": "Boss/Hitbox"},
                                               "targets": [{"ref": "Boss/1"}] } ] } ] })");

    Entity* plain = Find("Enemy");  // keeps the template's name and values
    EXPECT_EQ(plain->Tag(), "Enemy");
    EXPECT_EQ(plain->transform().LocalPosition(), Vec3(5, 5, 5));
    EXPECT_EQ(plain->Get<Sprite>()->sortingOrder, 2);
    EXPECT_EQ(plain->Get<Everything>()->target.Get(), plain->transform().Child(0));

    Entity* boss = Find("Boss");
    EXPECT_EQ(boss->Tag(), "Boss");
    EXPECT_EQ(boss->transform().LocalPosition(), Vec3(1, 0, 0));
    EXPECT_EQ(boss->transform().LocalScale(), Vec3(2, 2, 1));
    ASSERT_EQ(boss->Behaviours().size(), 3u);  // Sprite overridden in place, Camera added
    EXPECT_EQ(boss->Get<Sprite>()->sortingOrder, 9);
    // The override names only sortingOrder, so image keeps the template's value.
    EXPECT_EQ(boss->Get<Sprite>()->image, "box");
    EXPECT_NE(boss->Get<Camera>(), nullptr);
    ASSERT_EQ(boss->transform().ChildCount(), 2);
    EXPECT_EQ(boss->transform().Child(1)->Name(), "Crown");  // extra children come after the template's
    // Each instance's own references point into that instance.
    EXPECT_EQ(boss->Get<Everything>()->target.Get(), boss->transform().Child(0));

    // A scene reference can reach into an instance. Boss has Hitbox at index 0 from the template
    // and Crown at index 1 from the scene, so "Boss/1" is Crown.
    Everything* w = Find("Watcher")->Get<Everything>();
    EXPECT_EQ(w->target.Get(), boss->transform().Child(0));
    EXPECT_EQ(w->targets[0]->Name(), "Crown");
}

TEST_F(ContentLoaderTest, InstantiatesTemplatesAtRunTimeUnderAParent) {
    // One file may hold an array of templates, and BigBlood builds on Blood from the same array.
    // The reference "." means the entity that carries the component.
    content.Write("templates/Blood.json", R"([
        { "name": "Blood", "position": [0, 1, 0], "components": [ { "type": "Everything",
            "effect": {"template": "Blood"}, "target": {"ref": "."}, "targets": [{"ref": "Drop"}] } ],
          "children": [ { "name": "Drop", "components": [ { "type": "Sprite", "image": "ball" } ] } ] },
        { "name": "BigBlood", "template": "Blood", "scale": [3, 3, 1] } ])");
    Load(R"({ "entities": [ { "name": "Fighter", "position": [10, 0, 0] } ] })");
    const eng::JsonTemplate* blood = loader->Templates().Find("Blood");
    ASSERT_NE(blood, nullptr);
    Entity* fighter = Find("Fighter");

    // The counter is static and shared by all tests in the program, so only the difference from an
    // earlier value means anything. Two instances with one Everything each add 2.
    const int before = Everything::awakenings;
    Entity* a = world.Instantiate(*blood, fighter);
    Entity* b = world.Instantiate(*blood);
    EXPECT_EQ(Everything::awakenings, before + 2);  // instantiation wakes at once

    EXPECT_EQ(a->Name(), "Blood");
    EXPECT_EQ(a->transform().Parent(), fighter);
    // The template's position is local to the parent: (10, 0, 0) plus (0, 1, 0) gives (10, 1, 0).
    EXPECT_EQ(a->transform().Position(), Vec3(10, 1, 0));
    EXPECT_EQ(b->transform().Parent(), nullptr);
    Everything* ea = a->Get<Everything>();
    EXPECT_EQ(ea->effect, blood);  // a template may name itself in a field
    EXPECT_EQ(ea->target.Get(), a);
    EXPECT_EQ(ea->targets[0].Get(), a->transform().Child(0));
    EXPECT_EQ(b->Get<Everything>()->targets[0].Get(), b->transform().Child(0));

    // A template made from another keeps its own name.
    Entity* big = world.Instantiate(*loader->Templates().Find("BigBlood"));
    EXPECT_EQ(big->Name(), "BigBlood");
    EXPECT_EQ(big->transform().LocalScale(), Vec3(3, 3, 1));
    // The inherited "." reference points at the new instance, not at anything made from Blood
    // itself.
    EXPECT_EQ(big->Get<Everything>()->target.Get(), big);
}

TEST_F(ContentLoaderTest, CheckingASceneWakesNothing) {
    content.Write("scenes/Quiet.json", R"({ "entities": [ { "name": "Q", "components": [ { "type": "Everything" } ],
        "children": [ { "name": "R", "active": true, "components": [ { "type": "Everything" } ] } ] } ] })");
    // This loader is not installed in a world; CheckScene needs only the scene's name.
    ContentLoader l(eng::ContentFiles(content.Root()), assets, test::TestRegistry());
    const int before = Everything::awakenings;
    const size_t entities = world.EntityCount();
    l.CheckScene("Quiet");
    EXPECT_EQ(Everything::awakenings, before);
    EXPECT_EQ(world.EntityCount(), entities);
}

TEST_F(ContentLoaderTest, LoadingASceneReplacesThePreviousOne) {
    content.Write("scenes/Second.json", R"({ "entities": [ { "name": "Two" } ] })");
    Load(R"({ "entities": [ { "name": "One" } ] })", "First");
    // Here the request waits for the next frame, which makes the switch, instead of an explicit
    // LoadPendingScene. Second.json was written before Load built the loader, so it is already
    // known.
    world.LoadScene("Second");
    world.Frame(kFrame);
    EXPECT_EQ(world.Find("One"), nullptr);
    EXPECT_NE(world.Find("Two"), nullptr);
    EXPECT_EQ(world.SceneName(), "Second");
}

TEST_F(ContentLoaderTest, AFailedLoadWakesNothingAndLeavesNothing) {
    content.Write("templates/T.json", R"({ "name": "T", "components": [ { "type": "Everything" } ] })");
    const int before = Everything::awakenings;
    // The only fault is the reference to Nobody in the last entity. Two instances of T, one a root
    // and one a child, come before it, so a loader that woke entities as it went would raise the
    // counter.
    EXPECT_THROW(Load(R"({ "entities": [ { "template": "T" }, { "name": "A", "children": [ { "template": "T" } ] },
        { "name": "B", "components": [ { "type": "Everything", "target": {"ref": "Nobody"} } ] } ] })"),
                 ContentError);
    EXPECT_EQ(Everything::awakenings, before);
    // Lets the world finish any work still waiting before its entities are counted.
    world.Frame(kFrame);
    EXPECT_EQ(world.EntityCount(), 0u);
}
