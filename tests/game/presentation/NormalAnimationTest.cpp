/*
 * Checks a component that plays a list of images on a sprite and then acts on its end, by
 * destroying its parent or itself or by spawning a follow-up. MakeFx builds a fresh effect that
 * waits for Play, a test sets its flags, and game time is then stepped while the image, PlayOver
 * or the survival of entities is read. The end destroys by default, so tests that read the effect
 * afterwards clear IsDestroy first. The last test turns from behaviour to content and checks the
 * settings of the game's own templates.
 */
#include "game/presentation/NormalAnimation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/TemplateLibrary.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Template.h"
#include "game/fighters/Base.h"
#include "game/world/DataCenter.h"
#include "tests/game/GameFixture.h"

namespace {

struct NormalAnimationTest : test::GameFixture {
    // Both pointers follow the latest MakeFx call. An effect from an earlier loop pass stays in
    // the world but is no longer watched.
    eng::Entity* e = nullptr;
    NormalAnimation* anim = nullptr;
    std::vector<std::string> shown;  ///< the image at each frame, changes only

    /// An entity with a sprite and a frame player that does not play on its own.
    NormalAnimation* MakeFx(std::vector<std::string> frames, eng::Entity* parent = nullptr) {
        e = world.CreateEntity("Fx", parent);
        e->Add<eng::Sprite>();
        anim = e->Add<NormalAnimation>();
        // Cleared before any frame runs, so the component's start does not play and the test
        // decides when time begins to count.
        anim->PlayAwake = false;
        for (auto& f : frames) anim->Animation.push_back({f});
        return anim;
    }
    std::string Image() const { return e->Get<eng::Sprite>()->image; }
    /// Plays now and records each image change over `frames` frames.
    void PlayAndWatch(int frames) {
        anim->Play();
        shown = {Image()};
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            if (eng::Ref<eng::Entity>(e) == nullptr) break;
            if (Image() != shown.back()) shown.push_back(Image());
        }
    }
    /// Seconds of game time from Play to PlayOver, in frames of 1 ms so the
    /// frame quantisation of waits stays out of the figure.
    double TimeToEnd() {
        // Callers clear IsDestroy first, because the loop still reads the component once the end
        // is reached. The limit of 10 s of game time turns an animation that never ends into a
        // failed comparison and not a hang.
        const double start = world.Time().time;
        anim->Play();
        while (!anim->PlayOver && world.Time().time - start < 10) world.Frame(kFine);
        return world.Time().time - start;
    }
    // The end is noticed at the first frame after it happens, so measured times may be off by one
    // such step; the tests allow this much plus a tiny rounding margin.
    static constexpr double kFine = 0.001;
};

}  // namespace

// ---- Frames ----

TEST_F(NormalAnimationTest, PlaysTheFramesInOrderOrBackwards) {
    struct Case {
        bool backrun;
        std::vector<std::string> expected;
    } cases[] = {{false, {"a", "b", "c"}}, {true, {"c", "b", "a"}}};
    for (const Case& c : cases) {
        MakeFx({"a", "b", "c"})->backrun = c.backrun;
        anim->IsDestroy = false;
        anim->Play();
        EXPECT_EQ(Image(), c.expected[0]) << "the first frame shows within Play";
        shown = {Image()};
        // Thirty frames far outlast three images of 35 ms, so the loop also catches a player that
        // wraps round or shows something after its last image.
        for (int i = 0; i < 30; ++i) {
            Frames(1);
            if (Image() != shown.back()) shown.push_back(Image());
        }
        EXPECT_EQ(shown, c.expected) << "backrun " << c.backrun;
    }
}

TEST_F(NormalAnimationTest, EachFrameStaysSpeedTimes35Milliseconds) {
    // The length is count * speed * 35 ms: three images at speed 2 take 3 * 0.07 = 0.21 s. The
    // single-image case shows that the last image gets its full time too before PlayOver is set.
    struct Case {
        float speed;
        int frames;
        double seconds;
    } cases[] = {{1, 3, 3 * 0.035}, {2, 3, 3 * 0.07}, {1, 1, 0.035}};
    for (const Case& c : cases) {
        MakeFx(std::vector<std::string>(c.frames, "a"))->speed = c.speed;
        anim->IsDestroy = false;
        EXPECT_NEAR(TimeToEnd(), c.seconds, kFine + 1e-6) << "speed " << c.speed;
    }
}

TEST_F(NormalAnimationTest, YieldSpawnPausesBeforeTheEndEvenWithNoFrames) {
    // With no images to show, the whole measured time comes from YieldSpawn.
    MakeFx({})->YieldSpawn = 0.5f;
    anim->IsDestroy = false;
    EXPECT_EQ(Image(), "");
    EXPECT_NEAR(TimeToEnd(), 0.5, kFine + 1e-6);
    EXPECT_EQ(Image(), "");
}

TEST_F(NormalAnimationTest, ALoopNeverReachesItsEnd) {
    // IsDestroy keeps its default here, so reaching an end would remove the entity. Its survival
    // below is part of the proof that the loop has none.
    MakeFx({"a", "b"})->Loop = true;
    anim->backrun = true;
    anim->Play();
    Seconds(1);
    anim->backrun = false;  // read again at the next pass
    std::vector<std::string> later;
    for (int i = 0; i < 12; ++i) {
        Frames(1);
        if (later.empty() || Image() != later.back()) later.push_back(Image());
    }
    EXPECT_FALSE(anim->PlayOver);
    EXPECT_TRUE(eng::Ref<eng::Entity>(e));
    // Three recorded images out of a list of two mean that the player came round again after
    // backrun changed.
    EXPECT_GE(later.size(), 3u);
}

TEST_F(NormalAnimationTest, PlaysWhenItStartsUnlessPlayAwakeIsClear) {
    for (bool awake : {true, false}) {
        MakeFx({"a", "b"})->PlayAwake = awake;
        anim->IsDestroy = false;
        // Play is not called in this test, so whatever happens is due to the component's own
        // start.
        Seconds(0.5);
        EXPECT_EQ(anim->PlayOver, awake);
        EXPECT_EQ(Image(), awake ? "b" : "");
    }
}

// ---- End actions ----

TEST_F(NormalAnimationTest, TheEndDestroysTheParentOrItselfOrNothing) {
    // DestroyParent wins when there is a parent, even with IsDestroy clear, and the effect goes as
    // its child. Without a parent, or with the flag clear, IsDestroy decides about the effect
    // alone.
    struct Case {
        bool withParent;
        bool isDestroy;
        bool destroyParent;
        bool parentGone;
        bool selfGone;
    } cases[] = {
        {true, true, true, true, true},     // defaults: the parent goes, and the effect with it
        {false, true, true, false, true},   // no parent: itself
        {true, true, false, false, true},   // parent kept: itself
        {true, false, false, false, false}, // both clear: nothing
        {true, false, true, true, true},    // the parent still goes without IsDestroy
    };
    for (const Case& c : cases) {
        eng::Entity* parent = c.withParent ? world.CreateEntity("Holder") : nullptr;
        MakeFx({"a"}, parent);
        anim->IsDestroy = c.isDestroy;
        anim->DestroyParent = c.destroyParent;
        // A Ref turns null once its entity is destroyed, so the outcome can be read after the raw
        // pointers have become useless.
        eng::Ref<eng::Entity> self = e, holder = parent;
        anim->Play();
        Seconds(0.2);
        if (c.withParent) {
            EXPECT_EQ(holder == nullptr, c.parentGone) << "case " << (&c - cases);
        }
        EXPECT_EQ(self == nullptr, c.selfGone) << "case " << (&c - cases);
    }
}

TEST_F(NormalAnimationTest, DestroyTimeDelaysTheDestruction) {
    // One image takes 35 ms and the delay adds 1 s, so the end falls at about 1.04 s: the effect
    // is alive at 0.9 s and gone at 1.1 s.
    MakeFx({"a"})->DestroyTime = 1;
    eng::Ref<eng::Entity> self = e;
    anim->Play();
    Seconds(0.9);
    EXPECT_TRUE(self);
    Seconds(0.2);
    EXPECT_FALSE(self);
}

TEST_F(NormalAnimationTest, OverSpawnKeepsItsNameAndLiesJustNearerThanTheAim) {
    // The template renames its root while building it. Finding the entity under the template's own
    // name below shows that the name is set again after the build.
    eng::CodeTemplate follow{"余烬", [](eng::World&, eng::Entity& root) { root.SetName("余烬 (copy)"); }};
    eng::Entity* aim = world.CreateEntity("Aim");
    aim->transform().SetPosition({4, 5, 6});
    MakeFx({"a"});
    anim->OverSpawn = &follow;
    anim->Aimpostion = aim;
    anim->Play();
    Seconds(0.1);
    eng::Entity* spawned = world.Find("余烬");
    ASSERT_NE(spawned, nullptr);
    const eng::Vec3 p = spawned->transform().Position();
    EXPECT_FLOAT_EQ(p.x, 4);
    EXPECT_FLOAT_EQ(p.y, 5);
    // The aim lies at z = 6 and the spawned effect at 6 - 0.01 = 5.99, just enough to be drawn in
    // front of it.
    EXPECT_FLOAT_EQ(p.z, 5.99f);
}

TEST_F(NormalAnimationTest, OverSpawnWithoutAnAimIsASetUpError) {
    eng::CodeTemplate follow{"余烬", {}};
    MakeFx({"a"});
    anim->OverSpawn = &follow;
    // Start is called directly so that the exception reaches the test. It is thrown although
    // PlayAwake is clear, so the check does not wait for playback.
    EXPECT_THROW(anim->Start(), std::runtime_error);
}

TEST_F(NormalAnimationTest, AnEffectOnAFighterThatClearsDestroyParentLeavesTheFighter) {
    eng::Entity* fighter = world.CreateEntity("Enemy 1");
    fighter->Add<Base>();
    eng::Ref<eng::Entity> held = fighter;
    MakeFx({"a", "b"}, fighter);
    anim->DestroyParent = false;
    eng::Ref<eng::Entity> self = e;
    anim->Play();
    Seconds(0.3);
    EXPECT_TRUE(held);
    EXPECT_FALSE(self);
}

// Effects are instantiated under fighters (the shield flash, seal and aura
// marks): an effect template whose root plays frames must never take its
// holder with it at the end.
TEST_F(NormalAnimationTest, NoContentTemplateRootDestroysWhatItIsParentedTo) {
    Make("DataCenter")->Add<DataCenter>();
    eng::Entity* holder = world.CreateEntity("Holder");
    int checked = 0;
    for (const auto& t : Content().Templates().All()) {
        if (t->Name().rfind("ContentTest", 0) == 0) continue;
        // No frame runs between building and destroying the root, so only the settings are
        // examined and no animation plays.
        eng::Entity* root = world.Instantiate(*t, holder);
        for (NormalAnimation* a : root->GetAll<NormalAnimation>()) {
            ++checked;
            EXPECT_FALSE(a->DestroyParent) << "template " << t->Name();
        }
        world.Destroy(root);
    }
    // The count goes into the test report, where a sweep that found no frame players would show as
    // 0.
    RecordProperty("templatesWithFrames", checked);
}
