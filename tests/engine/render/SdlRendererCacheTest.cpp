// The renderer's kept pictures: a frame copied from them looks like the same
// frame tessellated afresh, whatever changes a picture (pose, flip, dressing,
// effect frame, widget) makes a new one, a new size or zoom rebuilds them,
// scenery hidden behind opaque scenery is not made, and the kept bytes stay
// within the budget.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "RenderFixture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

using rendertest::Compare;
using rendertest::DiffersIn;
using rendertest::Frame;

namespace {

class SdlRendererCache : public rendertest::RenderFixture {
public:
    eng::Sprite* Man(eng::Vec3 at) {
        eng::Sprite* s = Put("Man", at);
        Waving(s);
        return s;
    }
    eng::Sprite* Dress(eng::Sprite* man, eng::Color tint) {
        eng::Entity* hat = world.CreateEntity("hat");
        hat->transform().SetParent(&man->entity(), false);
        auto* s = hat->Add<eng::Sprite>();
        s->image = "Hat";
        s->color = tint;
        return s;
    }
};

// Screen pixels of a world point (36 pixels a unit, the camera at the origin).
int Px(float x) { return 320 + static_cast<int>(x * 36); }
int Py(float y) { return 180 - static_cast<int>(y * 36); }

struct LookCase {
    const char* name;
    void (*build)(SdlRendererCache&);
    bool ui = false;
    double share = 0.0005;  // of pixels allowed to differ by more than a shade
};

void PrintTo(const LookCase& c, std::ostream* os) { *os << c.name; }

class CachedLook : public SdlRendererCache, public ::testing::WithParamInterface<LookCase> {};

const LookCase kLooks[] = {
    {"PosedFigure", [](SdlRendererCache& t) {
         t.Man({0, -1, 0});
         t.Step(10);
     }},
    {"MirroredAndDressed", [](SdlRendererCache& t) {
         eng::Sprite* m = t.Man({1, -1, 0});
         m->flipX = true;
         t.Dress(m, {0.9f, 0.2f, 0.2f, 1});
         t.Step(25);
     }},
    // Turned copies are turned by SDL rather than drawn turned: their edges fall a little apart.
    {"Turned", [](SdlRendererCache& t) { t.Man({0, -1, 0})->entity().transform().SetEulerAngles({0, 0, 30}); }, false,
     0.002},
    {"TintedAndFaded", [](SdlRendererCache& t) {
         t.Put("Glow", {-2, 1, 0}, {0.4f, 0.8f, 1, 0.8f})->SetFloat("_Fade", 0.5f);
         t.Step(20);
     }},
    {"SceneryInTilesBehindAndInFront", [](SdlRendererCache& t) {
         t.Put("Sky", {0, 0, 10});
         t.Put("Street", {0, 0, 5});
         t.Put("Awning", {0, 0, 4});
         t.camera->transform().SetPosition({3, 0, -10});  // 108 pixels: the tiles sit off the screen's grid
         t.Man({3, -2, 0});
     }},
    {"Widgets", [](SdlRendererCache& t) {
         t.Put("Street", {0, 0, 5});
         t.HealthBar();
     }, true},
    // Equal widgets share one picture, each drawn in its own place.
    {"EqualWidgetsApart", [](SdlRendererCache& t) {
         t.HealthBar({24, 24});
         t.HealthBar({600, 400});
     }, true},
};

// A change to the scene, and a part of the screen it shows in.
struct ChangeCase {
    const char* name;
    void (*build)(SdlRendererCache&);
    void (*change)(SdlRendererCache&);
    int x0, y0, x1, y1;
    bool ui = false;
};

void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class CachedChange : public SdlRendererCache, public ::testing::WithParamInterface<ChangeCase> {
public:
    static eng::Sprite* First(SdlRendererCache& t, const char* name) { return t.world.Find(name)->Get<eng::Sprite>(); }
};

const ChangeCase kChanges[] = {
    // A quarter of the wave: the arm goes from hanging down to raised.
    {"PoseFrame", [](SdlRendererCache& t) { t.Man({0, -1, 0}); }, [](SdlRendererCache& t) { t.Step(15); },
     Px(-1), Py(2), Px(1), Py(-1)},
    {"Flip", [](SdlRendererCache& t) { t.Man({0, -1, 0}); },
     [](SdlRendererCache& t) { CachedChange::First(t, "Man")->flipX = true; }, Px(-1), Py(2), Px(1), Py(-1)},
    {"DressingTint", [](SdlRendererCache& t) { t.Dress(t.Man({0, -1, 0}), {1, 1, 1, 1}); },
     [](SdlRendererCache& t) { CachedChange::First(t, "hat")->color = {0.1f, 0.3f, 0.9f, 1}; }, Px(-1), Py(1.5f),
     Px(1), Py(0.9f)},
    {"SpriteColour", [](SdlRendererCache& t) { t.Man({0, -1, 0}); },
     [](SdlRendererCache& t) { CachedChange::First(t, "Man")->color = {1, 0.3f, 0.3f, 1}; }, Px(-1), Py(2), Px(1),
     Py(-1)},
    {"EffectFrame", [](SdlRendererCache& t) { t.Put("Glow", {0, 0, 0}); }, [](SdlRendererCache& t) { t.Step(40); },
     Px(-1.2f), Py(1.2f), Px(1.2f), Py(-1.2f)},
    {"SceneryPlace", [](SdlRendererCache& t) { t.Put("Street", {0, 0, 5}); },
     [](SdlRendererCache& t) { t.camera->transform().SetPosition({2, 0, -10}); }, Px(-3), Py(2.5f), Px(3), Py(1)},
    {"WidgetValue", [](SdlRendererCache& t) { t.HealthBar(); },
     [](SdlRendererCache& t) { t.world.Find("HealthBar")->Get<eng::Slider>()->SetValue(0.3f); }, 12, 12, 202, 25,
     true},
};

}  // namespace

TEST_P(CachedLook, CopiedFrameLooksLikeTheTessellatedOne) {
    // Everything stands on whole pixels, so copies land where the triangles would.
    GetParam().build(*this);
    Frame kept;
    const rendertest::Difference d = CachedAgainstFresh(GetParam().ui, &kept);
    EXPECT_GT(rendertest::Colours(kept), 2u) << "nothing drawn";
    EXPECT_LT(d.share, GetParam().share) << "largest difference " << d.most << ", " << d.any << " pixels differ at all";
}

INSTANTIATE_TEST_SUITE_P(SdlRendererCache, CachedLook, ::testing::ValuesIn(kLooks),
                         [](const ::testing::TestParamInfo<LookCase>& i) { return std::string(i.param.name); });

TEST_P(CachedChange, ShowsTheChangeNotTheKeptPicture) {
    const ChangeCase& c = GetParam();
    c.build(*this);
    Frame before;
    for (int i = 0; i < 4; ++i) before = Draw(true, c.ui);  // nothing moves: the whole frame is copied by now
    ASSERT_GT(renderer->Cache().frozenFrames, 0u);
    c.change(*this);
    const Frame after = Draw(true, c.ui);
    EXPECT_TRUE(DiffersIn(before, after, c.x0, c.y0, c.x1, c.y1)) << "the change did not show";
    const Frame fresh = Draw(false, c.ui);
    EXPECT_LT(Compare(after, fresh).share, 0.0005) << "the copied frame is not the changed scene";
}

INSTANTIATE_TEST_SUITE_P(SdlRendererCache, CachedChange, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<ChangeCase>& i) { return std::string(i.param.name); });

// Straight copies into the software frame are made by the renderer itself: the
// frame must come out as SDL's own copy makes it, to the bit, whatever lies beneath.
struct TintCase {
    const char* name;
    eng::Color tint;
    eng::Vec3 at;  // of the glow; near an edge it is cut
};

void PrintTo(const TintCase& c, std::ostream* os) { *os << c.name; }

class TintedCopy : public SdlRendererCache, public ::testing::WithParamInterface<TintCase> {};

const TintCase kTints[] = {
    {"Plain", {1, 1, 1, 1}, {0, 0, 0}},
    {"PlainCutAtTheTopLeft", {1, 1, 1, 1}, {-8.2f, 4.4f, 0}},
    {"Faded", {1, 1, 1, 0.5f}, {0, 0, 0}},
    {"Tinted", {0.9f, 0.3f, 0.6f, 1}, {1, 1, 0}},
    {"TintedAndFaded", {0.2f, 0.7f, 1, 0.35f}, {-2, -1, 0}},
    {"NearlyGone", {1, 1, 1, 0.02f}, {0, 0, 0}},
    {"CutAtTheLeftEdge", {1, 0.8f, 0.4f, 0.6f}, {-8.6f, 0, 0}},
    {"CutAtTheBottomRight", {0.5f, 1, 0.5f, 0.7f}, {8.4f, -4.6f, 0}},
};

TEST_P(TintedCopy, BlendsAsSdlDoes) {
    const TintCase& c = GetParam();
    Put("Sky", {0, 0, 10});
    Put("Awning", {0, 0, 4});  // see-through scenery beneath part of it
    Put("Glow", c.at, c.tint)->entity().transform().SetLocalScale({1.7f, 1.7f, 1});
    Draw();
    Draw();  // made at its size from the second frame on: a straight copy
    renderer->SetOwnCopies(false);
    const Frame sdls = Draw();
    renderer->SetOwnCopies(true);
    const uint64_t before = renderer->Cache().ownCopies;
    const Frame ours = Draw();
    EXPECT_GT(renderer->Cache().ownCopies, before) << "SDL made the copy";
    const rendertest::Difference d = Compare(ours, sdls);
    EXPECT_EQ(d.any, 0) << "largest difference " << d.most;
}

INSTANTIATE_TEST_SUITE_P(SdlRendererCache, TintedCopy, ::testing::ValuesIn(kTints),
                         [](const ::testing::TestParamInfo<TintCase>& i) { return std::string(i.param.name); });

TEST_F(SdlRendererCache, SpinningPictureLooksLikeTheTessellatedOne) {
    // A new angle every frame: the picture is turned as it is copied, by us and by SDL alike.
    Put("Sky", {0, 0, 10});
    eng::Sprite* man = Man({0.4f, -1, 0});
    man->entity().Get<eng::Animator>()->SetSpeed(0);
    for (bool own : {true, false}) {
        for (float angle : {17.0f, 41.0f, -63.0f, 128.0f}) {
            man->entity().transform().SetEulerAngles({0, 0, angle});
            const Frame fresh = Draw(false);
            renderer->SetOwnCopies(own);
            const uint64_t before = renderer->Cache().ownCopies;
            const Frame turned = Draw(true);
            EXPECT_EQ(renderer->Cache().ownCopies > before, own) << angle << " degrees";
            const rendertest::Difference d = Compare(turned, fresh);
            EXPECT_LT(d.share, 0.002) << (own ? "ours" : "SDL's") << " at " << angle << " degrees: largest difference "
                                      << d.most;
        }
    }
}

TEST_F(SdlRendererCache, TilesAndKeptBackdropCopyAsSdlDoes) {
    // Opaque and see-through tiles with a waving figure over them, the scenery
    // moving, then at rest (its backdrop kept), drawn side by side by a renderer
    // that leaves every copy to SDL.
    std::string error;
    const auto sdl = eng::SdlRenderer::Offscreen(kWidth, kHeight, art, error);
    ASSERT_TRUE(sdl) << error;
    sdl->SetOwnCopies(false);
    Put("Sky", {0, 0, 10});
    Put("Street", {0, 0, 5});
    Put("Awning", {0, 0, 4});
    Man({1, -2, 0});
    for (int frame = 0; frame < 8; ++frame) {
        if (frame < 3) camera->transform().SetPosition({0.5f * static_cast<float>(frame), 0, -10});
        Step(3);
        const Frame sdls = DrawWith(*sdl);
        const Frame ours = DrawWith(*renderer);
        const rendertest::Difference d = Compare(ours, sdls);
        EXPECT_EQ(d.any, 0) << "frame " << frame << ": largest difference " << d.most;
    }
    EXPECT_GT(renderer->Cache().ownCopies, 0u) << "SDL made every copy";
    EXPECT_EQ(sdl->Cache().ownCopies, 0u);
    EXPECT_GT(renderer->Cache().stillFrames, 0u) << "the backdrop was never kept";
}

TEST_F(SdlRendererCache, UnchangedPicturesAreCopiedNotMadeAgain) {
    Put("Street", {0, 0, 5});
    Man({0, -1, 0})->entity().Get<eng::Animator>()->SetSpeed(0);  // holds still
    HealthBar();
    for (int i = 0; i < 12; ++i) Draw(true, true);  // and the tiles beside the view, made ahead
    const auto first = renderer->Cache();
    EXPECT_GT(first.made, 0u);
    for (int i = 0; i < 3; ++i) Draw(true, true);
    const auto later = renderer->Cache();
    EXPECT_EQ(later.made, first.made);
    // Copied one by one, or (nothing having changed) the whole frame at once.
    EXPECT_GT(later.reused + later.frozenFrames, first.reused + first.frozenFrames);
}

// A frozen game under a dimmed screen and a panel (a result screen): from the
// third frame on it is one copy, nothing made or drawn, and looks as drawn afresh.
TEST_F(SdlRendererCache, FrozenFrameIsCopiedWhole) {
    Put("Sky", {0, 0, 10});
    Put("Street", {0, 0, 5});
    Man({0, -1, 0})->entity().Get<eng::Animator>()->SetSpeed(0);
    Put("Glow", {2, 0, 0}, {1, 1, 1, 0.6f});
    HealthBar();
    eng::Entity* dim = world.CreateEntity("Dim");
    auto* rt = dim->Add<eng::RectTransform>();
    rt->anchorMin = {0, 0}, rt->anchorMax = {1, 1};
    rt->size = {0, 0};
    auto* bar = dim->Add<eng::Slider>();  // a full-screen see-through widget
    bar->fillColor = {0, 0, 0, 0.5f};
    bar->SetValue(1);
    HealthBar({200, 150});
    Draw(true, true);
    Draw(true, true);
    const auto kept = renderer->Cache();
    const Frame copied = Draw(true, true);
    const Frame again = Draw(true, true);
    const auto later = renderer->Cache();
    EXPECT_EQ(later.frozenFrames - kept.frozenFrames, 2u);
    EXPECT_EQ(later.made, kept.made);
    EXPECT_EQ(later.reused, kept.reused) << "pictures were copied under the kept frame";
    EXPECT_EQ(Compare(copied, again).any, 0);
    EXPECT_LT(Compare(copied, Draw(false, true)).share, 0.0005);
}

TEST_F(SdlRendererCache, StillSceneryIsCopiedWholeUntilItMoves) {
    Put("Sky", {0, 0, 10});
    Put("Street", {0, 0, 5});
    Man({0, -1, 0});
    camera->transform().SetPosition({8 / 36.0f, 0, -10});  // the view's edges fall inside cells
    for (int i = 0; i < 4; ++i) {
        Step(1);  // the man waves on: only the scenery stands still
        Draw();
    }
    const uint64_t still = renderer->Cache().stillFrames;
    EXPECT_GE(still, 1u) << "the scenery stood still, yet was drawn tile by tile";
    camera->transform().SetPosition({9 / 36.0f, 0, -10});  // one pixel on: the same cells show, elsewhere
    const Frame moved = Draw();
    EXPECT_EQ(renderer->Cache().stillFrames, still) << "the scenery moved, yet the kept view was copied";
    EXPECT_LT(Compare(moved, Draw(false)).share, 0.0005);
}

TEST_F(SdlRendererCache, StillSceneryKeepsItsTilesWhileOthersComeAndGo) {
    renderer->SetCacheBudget(2u << 20);
    Put("Sky", {0, 0, 10});
    Put("Street", {0, 0, 5});
    camera->transform().SetPosition({8 / 36.0f, 0, -10});
    for (int i = 0; i < 4; ++i) Draw();
    // Bursting glows, a new picture every frame, outgrow the budget many times over.
    for (int frame = 0; frame < 120; ++frame) {
        if (frame % 4 == 0) Put("Glow", {-6.0f + static_cast<float>(frame % 12), 0, 0});
        Step(1);
        renderer->Draw(world, {});
    }
    const uint64_t made = renderer->Cache().made;
    camera->transform().SetPosition({9 / 36.0f, 0, -10});
    Draw();
    EXPECT_LE(renderer->Cache().made - made, 4u) << "the street's tiles went while the kept view showed";
}

TEST_F(SdlRendererCache, SceneryInFrontMovingRedrawsWhatItUncovers) {
    // The rail stands in front of the man, so it is not part of the kept view;
    // but it hides part of the street, which the kept view then leaves undrawn.
    Put("Street", {0, 0, 5});
    Man({0, -1, 0});
    eng::Sprite* rail = Put("Rail", {0, 0, -1});
    for (int i = 0; i < 4; ++i) Draw();
    rail->entity().transform().SetPosition({0, 20 / 36.0f, -1});  // twenty pixels up
    const Frame moved = Draw();
    EXPECT_LT(Compare(moved, Draw(false)).share, 0.0005);
}

TEST_F(SdlRendererCache, ComingPoseFramesAreMadeBeforeTheyShow) {
    Man({0, -1, 0});
    Draw();
    const auto start = renderer->Cache();
    for (int i = 0; i < 60; ++i) {
        Step(1);
        Draw();
    }
    const auto end = renderer->Cache();
    EXPECT_GE(end.made - start.made, 10u) << "a second of waving shows new poses";
    EXPECT_EQ(end.made - start.made, end.ahead - start.ahead) << "a pose had to be made as it showed";
}

TEST_F(SdlRendererCache, HiddenSceneryIsNotMade) {
    // The street is opaque over the whole view: the sky behind it need not be drawn at all.
    Put("Street", {0, 0, 5});
    Draw();
    const uint64_t street = renderer->Cache().made;
    renderer->SetCaching(false);  // forgets every picture
    Put("Sky", {0, 0, 10});
    Draw();
    EXPECT_EQ(renderer->Cache().made - street, street) << "the sky behind the street was made too";
}

TEST_F(SdlRendererCache, ResizeRebuildsThePicturesAtTheNewSize) {
    Put("Street", {0, 0, 5});
    Man({0, -1, 0});
    Draw();
    EXPECT_FLOAT_EQ(renderer->Cache().unit, 36);
    std::string error;
    ASSERT_TRUE(renderer->Resize(1280, 720, error)) << error;
    const Frame big = Draw();
    EXPECT_FLOAT_EQ(renderer->Cache().unit, 72);
    EXPECT_EQ(renderer->Cache().rebuilds, 1u);
    EXPECT_EQ(big.w, 1280);
    EXPECT_LT(Compare(big, Draw(false)).share, 0.0005);
}

TEST_F(SdlRendererCache, ZoomIsStretchedUntilItSettlesThenRebuilt) {
    Put("Street", {0, 0, 5});
    Man({0, -1, 0})->entity().Get<eng::Animator>()->SetSpeed(0);
    Draw();
    camera->orthographicSize = 5.5f;  // 32.7 pixels a unit
    const Frame stretched = Draw();
    EXPECT_FLOAT_EQ(renderer->Cache().unit, 36) << "a zoom under way is drawn from the pictures it has";
    Frame settled;
    for (int i = 0; i < eng::SdlRenderer::kSettleFrames; ++i) settled = Draw();
    EXPECT_NEAR(renderer->Cache().unit, 360 / 11.0f, 1e-3);
    EXPECT_EQ(renderer->Cache().rebuilds, 1u);
    // More tiles show than are made again in one frame: the old ones stand in for the rest.
    EXPECT_GT(renderer->Cache().standIns, 0u);
    EXPECT_EQ(renderer->Cache().earlierScales, 1u);
    std::vector<Frame> remaking;
    for (int i = 0; i < 10 && renderer->Cache().earlierScales > 0; ++i) remaking.push_back(Draw());
    EXPECT_EQ(renderer->Cache().earlierScales, 0u) << "the old pictures are given back once none stands in";
    settled = Draw();
    const Frame fresh = Draw(false);
    EXPECT_LT(Compare(stretched, fresh).share, 0.05) << "stretched, but in place";
    for (const Frame& f : remaking) EXPECT_LT(Compare(f, fresh).share, 0.05) << "stood in, but in place";
    EXPECT_LT(Compare(settled, fresh).share, 0.0005);
    // A zoom far from the pictures' size rebuilds at once.
    camera->orthographicSize = 10;
    Draw();
    EXPECT_FLOAT_EQ(renderer->Cache().unit, 18);
}

// Art beyond the view makes no picture, so it must not use up the frame's
// remakes: the figure that shows is made again and the old scale let go.
TEST_F(SdlRendererCache, ArtOffScreenDoesNotHoldTheOldScaleBack) {
    Put("Street", {0, 0, 5});
    // Just past the right edge (9.8 units once zoomed out): near enough to be painted.
    for (int i = 0; i < 2 * eng::SdlRenderer::kRemakePerFrame; ++i)
        Man({10.8f + 0.05f * static_cast<float>(i), -1, 1})->entity().Get<eng::Animator>()->SetSpeed(0);
    Man({0, -1, 0})->entity().Get<eng::Animator>()->SetSpeed(0);
    Draw();
    camera->orthographicSize = 5.5f;
    for (int i = 0; i < eng::SdlRenderer::kSettleFrames + 4; ++i) Draw();
    EXPECT_EQ(renderer->Cache().rebuilds, 1u);
    EXPECT_EQ(renderer->Cache().earlierScales, 0u) << "the old pictures still stand in";
    EXPECT_LT(Compare(Draw(), Draw(false)).share, 0.0005);
}

// A figure turned and sized off the picture steps, holding so: from its second
// frame on it is made at that angle and size and copied straight, which looks
// like it drawn afresh (closer than a copy turned by SDL) and is not made again.
TEST_F(SdlRendererCache, SteadyTurnAndSizeAreMadeIn) {
    Put("Street", {0, 0, 5});
    eng::Sprite* man = Man({0, -1, 0});
    man->entity().Get<eng::Animator>()->SetSpeed(0);
    man->entity().transform().SetEulerAngles({0, 0, 30});
    man->entity().transform().SetLocalScale({1.3f, 1.3f, 1});
    const Frame fresh = Draw(false);
    Draw();
    const Frame made = Draw();
    const uint64_t count = renderer->Cache().made;
    const Frame copied = Draw();
    EXPECT_EQ(renderer->Cache().made, count);
    EXPECT_LT(Compare(made, fresh).share, 0.0005);
    EXPECT_LT(Compare(copied, fresh).share, 0.0005);
    // Turning on again: the copy follows at once.
    man->entity().transform().SetEulerAngles({0, 0, 60});
    const Frame turning = Draw();
    const Frame turned = Draw(false);
    EXPECT_LT(Compare(turning, turned).share, 0.002);
}

TEST_F(SdlRendererCache, KeptBytesStayWithinTheBudget) {
    const size_t budget = 3u << 20;
    renderer->SetCacheBudget(budget);
    Put("Street", {0, 0, 5});
    for (int i = 0; i < 6; ++i) Man({-30.0f + 10.0f * static_cast<float>(i), -2, 0});
    // The camera runs along the street and back; glows keep bursting on the way.
    float x = -28;
    float step = 0.37f;
    for (int frame = 0; frame < 300; ++frame) {
        if (frame % 15 == 0) Put("Glow", {x + 2, 1, 0});
        x += step;
        if (x > 28 || x < -28) step = -step;
        camera->transform().SetPosition({x, 0, -10});
        Step(1);
        renderer->Draw(world, {});
        ASSERT_LE(renderer->Cache().bytes, budget) << "frame " << frame;
    }
    const auto stats = renderer->Cache();
    EXPECT_GT(stats.made, 2 * stats.pictures) << "the run should have outgrown the budget";
    camera->transform().SetPosition({std::round(x), 0, -10});  // on whole pixels again
    EXPECT_LT(Compare(Draw(), Draw(false)).share, 0.0005);
}

TEST_F(SdlRendererCache, CrowdTurningFramesTogetherHasThemMadeBeforeTheyShow) {
    // Ten wavers in step, each looking different (its hat's tint): every pose
    // frame needs ten new pictures at once, more than one frame's share ahead.
    for (int i = 0; i < 10; ++i) {
        eng::Sprite* m = Man({-7.5f + 1.6f * static_cast<float>(i), -1, 0});
        Dress(m, {0.1f * static_cast<float>(i), 0.5f, 1 - 0.1f * static_cast<float>(i), 1});
    }
    Draw();
    for (int i = 0; i < 12; ++i) {  // the first turn is made as it shows; let the work spread
        Step(1);
        renderer->Draw(world, {});
    }
    const auto start = renderer->Cache();
    for (int i = 0; i < 60; ++i) {
        Step(1);
        renderer->Draw(world, {});
    }
    const auto end = renderer->Cache();
    EXPECT_GE(end.made - start.made, 50u) << "a second of ten wavers shows many new poses";
    EXPECT_EQ(end.made - start.made, end.ahead - start.ahead) << "a pose had to be made as it showed";
    // Pictures made ahead are of the frame they are kept for: to the pixel what
    // pictures made as it shows give.
    const Frame kept = Draw();
    Draw(false);  // forgets every picture
    EXPECT_EQ(Compare(kept, Draw()).any, 0);
}

TEST_F(SdlRendererCache, SceneryBehindIsReadyWhenUncovered) {
    // The street hides the sky: the sky's tiles in view are made ahead, one a frame,
    // and kept, so the street moving away leaves no stall of tiles made at once.
    Put("Sky", {0, 0, 10});
    eng::Sprite* street = Put("Street", {0, 0, 5});
    for (int i = 0; i < 90; ++i) {
        camera->transform().SetPosition({static_cast<float>(i % 2) / 36.0f, 0, -10});  // kept from a still view otherwise
        Draw();
    }
    const auto before = renderer->Cache();
    street->entity().transform().SetPosition({0, 40, 5});  // far above the view
    const Frame uncovered = Draw();
    EXPECT_LE(renderer->Cache().made - before.made, 1u) << "the sky behind the street was made only as it showed";
    EXPECT_LT(Compare(uncovered, Draw(false)).share, 0.0005);
}

TEST_F(SdlRendererCache, SceneryBehindIsNotMadeWhileTheStreetHoldsStillOrZooms) {
    // A zoom in and out again, the street never scrolling: nothing comes out
    // from behind it, so the sky's tiles are no more made than without a sky.
    auto run = [this](bool sky) {
        renderer->SetCaching(false);  // forgets every picture
        renderer->SetCaching(true);
        camera->orthographicSize = 7;  // the street fills the view, zoomed in or out
        if (sky) Put("Sky", {0, 0, 10});
        const uint64_t start = renderer->Cache().made;
        for (int i = 0; i < 40; ++i) {
            camera->orthographicSize = i < 20 ? 7 - 0.1f * static_cast<float>(i) : 5 + 0.1f * static_cast<float>(i - 20);
            Draw();
        }
        return renderer->Cache().made - start;
    };
    Put("Street", {0, 0, 5});
    const uint64_t alone = run(false);
    EXPECT_EQ(run(true), alone) << "sky tiles hidden behind the street were made";
}
