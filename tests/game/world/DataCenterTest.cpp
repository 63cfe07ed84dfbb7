// The registry: registration before anything starts, the effect catalogue,
// the game clock, effect spawning and dressing sprites.

#include "game/world/DataCenter.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Template.h"
#include "tests/game/GameFixture.h"

using eng::Entity;
using eng::Vec3;

namespace {

// Records what the registry looked like when it started.
class RegistryProbe : public eng::Behaviour {
public:
    bool sawRegistry = false;
    // Stays at -1 if no registry was found. That is distinct from 0, registered with the clock not
    // started, and from 1, the first tick done.
    int clockAtStart = -1;
    void Start() override {
        sawRegistry = DataBase::DC != nullptr;
        if (DataBase::DC) clockAtStart = DataBase::DC->Gametime;
    }
};
BRAWL_COMPONENT_AS(RegistryProbe, "TestRegistryProbe");

// The scale is captured by value because the builder runs later, at each spawn, when this
// function's argument is gone.
eng::CodeTemplate MakeFx(const std::string& name, Vec3 scale = {1, 1, 1}) {
    return eng::CodeTemplate(name, [scale](eng::World&, Entity& root) { root.transform().SetLocalScale(scale); });
}

// The templates are fixture members so that the pointers to them in a registry's list stay valid
// for the whole test.
struct DataCenterTest : test::GameFixture {
    eng::CodeTemplate seal = MakeFx("封");
    eng::CodeTemplate dust = MakeFx("拳头烟雾", {2, 1, 0.5f});

    /// A registry made the way a scene makes one: fields first, then the wake.
    DataCenter* Registry(std::vector<eng::TemplateRef> fx) {
        Entity* e = world.CreateEntity("DataCenter");
        // The wake builds the AllFx catalogue from the allFx list, so the entity stays inactive
        // until that list is filled. Added to an active entity, the component would wake with an
        // empty list.
        e->SetActive(false);
        auto* dc = e->Add<DataCenter>();
        dc->allFx = std::move(fx);
        e->SetActive(true);
        return dc;
    }
};

}  // namespace

TEST_F(DataCenterTest, RegistersBeforeAnyBehaviourOfTheSceneStarts) {
    LoadSceneText(R"({ "entities": [
        { "name": "Early", "components": [ { "type": "TestRegistryProbe" } ] },
        { "name": "DataCenter", "components": [ { "type": "DataCenter", "allFx": [ { "template": "封" } ] } ] } ] })");
    // The probe comes before the registry in the file, and still finds it when it starts.
    auto* probe = world.Find("Early")->Get<RegistryProbe>();
    ASSERT_NE(probe, nullptr);
    Frames(1);
    EXPECT_TRUE(probe->sawRegistry);
    EXPECT_EQ(probe->clockAtStart, 1);
    ASSERT_NE(DataBase::DC, nullptr);
    EXPECT_EQ(DataBase::DC->AllFx.count("封"), 1u);
    // The catalogue holds a pointer to the loaded template itself, not a copy, so the addresses
    // match.
    EXPECT_EQ(DataBase::AllFx().at("封"), &Template("封"));
}

// A bare registry with no entity never wakes, which is why its clock reads 0 here and not 1.
TEST_F(DataCenterTest, ConstructorDefaults) {
    DataCenter dc;
    EXPECT_EQ(dc.Gametime, 0);
    EXPECT_EQ(dc.flymotor, 2);
    EXPECT_TRUE(dc.allEnemy.empty());
    EXPECT_TRUE(dc.canInteractive.empty());
    EXPECT_TRUE(dc.AllFx.empty());
    EXPECT_TRUE(dc.Players.empty());
}

TEST_F(DataCenterTest, DuplicateEffectNameIsASetUpError) {
    eng::CodeTemplate again = MakeFx("封");
    // The third entry repeats the name of the first, and the error leaves through SetActive(true),
    // in the middle of the wake.
    EXPECT_THROW(Registry({&seal, &dust, &again}), std::runtime_error);
    // DC was set before the catalogue failed; the clock never started.
    ASSERT_NE(DataBase::DC, nullptr);
    EXPECT_EQ(DataBase::DC->Gametime, 0);
    Frames(120);
    EXPECT_EQ(DataBase::DC->Gametime, 0);
}

TEST_F(DataCenterTest, ClockCountsWholeSecondsOfGameTimePlusOne) {
    DataCenter* dc = Registry({});
    EXPECT_EQ(dc->Gametime, 1);  // the first tick is at once
    // Ticks fall at 0, 1, 2 and 3 seconds, which makes 4 by 3.5 seconds.
    Seconds(3.5);
    EXPECT_EQ(dc->Gametime, 4);
    world.SetTimeScale(0);
    Seconds(5);
    EXPECT_EQ(dc->Gametime, 4);  // paused
    world.SetTimeScale(1);
    // Game time stood still at 3.5 during the pause, so 0.6 more reaches 4.1 and passes just one
    // further tick.
    Seconds(0.6);
    EXPECT_EQ(dc->Gametime, 5);
}

TEST_F(DataCenterTest, SpawnFxPlacesJittersUniformlyAndDestroysOnTime) {
    DataCenter* dc = Registry({&seal, &dust});
    std::set<float> offsets;
    for (int i = 0; i < 20; ++i) {
        Entity* fx = dc->SpawnFx("拳头烟雾", {2, 0, 0}, 2);
        ASSERT_NE(fx, nullptr);
        EXPECT_EQ(fx->Name(), "拳头烟雾");
        EXPECT_EQ(fx->transform().Position(), (Vec3{2, 0, 0}));
        // One random offset is added to the template's scale of (2, 1, 0.5). An offset of 0.25
        // would give (2.25, 1.25, 0.75), so subtracting the template's value must leave the same
        // number on each axis.
        Vec3 s = fx->transform().LocalScale();
        float r = s.x - 2;
        EXPECT_GE(r, -0.5f);
        EXPECT_LE(r, 0.5f);
        EXPECT_NEAR(s.y - 1, r, 1e-5f);  // the same offset on every axis
        EXPECT_NEAR(s.z - 0.5f, r, 1e-5f);
        offsets.insert(r);
    }
    // A fixed offset would leave one entry in the set. Asking for more than 10 out of 20 leaves
    // room for chance repeats.
    EXPECT_GT(offsets.size(), 10u);  // drawn afresh each time

    Entity* fx = dc->SpawnFx(&seal, {2, 0, 0}, 2);
    eng::Ref<Entity> ref = fx;
    Seconds(1.9);
    EXPECT_NE(ref, nullptr);
    Seconds(0.2);
    EXPECT_EQ(ref, nullptr);
}

TEST_F(DataCenterTest, SpawnFxKeepsTheTemplatesRotationAndTakesTemplatesOutsideTheCatalogue) {
    // The catalogue is empty, so `tilted` can be spawned only through its pointer, and a lookup by
    // name gives null instead of throwing.
    DataCenter* dc = Registry({});
    eng::CodeTemplate tilted("tilted", [](eng::World&, Entity& root) { root.transform().SetLocalEulerAngles({0, 0, 30}); });
    Entity* fx = dc->SpawnFx(&tilted, {1, 2, 3}, 1);
    ASSERT_NE(fx, nullptr);
    EXPECT_FLOAT_EQ(fx->transform().EulerAngles().z, 30);
    EXPECT_EQ(fx->transform().Parent(), nullptr);
    EXPECT_EQ(dc->SpawnFx("no such effect", {}, 1), nullptr);
}

TEST_F(DataCenterTest, ClothAndHatNeverPickTheLastSprite) {
    DataCenter* dc = Registry({});
    dc->AllCloth = {{"cloth0"}, {"cloth1"}, {"cloth2"}};
    dc->AllHat = {{"hat0"}, {"hat1"}};
    std::set<std::string> cloths, hats;
    // With 200 draws, both permitted cloths are practically certain to turn up, and the last one
    // would have too if it could be picked.
    for (int i = 0; i < 200; ++i) {
        auto pair = dc->GetClothAndHat();
        ASSERT_EQ(pair.size(), 2u);
        cloths.insert(pair[0].name);
        hats.insert(pair[1].name);
    }
    EXPECT_EQ(cloths, (std::set<std::string>{"cloth0", "cloth1"}));
    EXPECT_EQ(hats, (std::set<std::string>{"hat0"}));
    // Leaving out the last sprite of a list of one would leave nothing to pick, so a single hat is
    // still returned.
    dc->AllHat = {{"only"}};
    EXPECT_EQ(dc->GetClothAndHat()[1].name, "only");
}
