/*
 * Checks how a rect is worked out from anchors, pivot, position and size, first in the 1280x720
 * reference screen and then in windows of other shapes. The layout tests build a small world, set
 * the fields and compare ReferenceRect with numbers worked out by hand, with y growing downwards.
 * The viewport test pins the scale and bar offsets for a window size, and the last test expects
 * the same scale and bars in ScreenRect and Contains.
 */
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "engine/ui/UiViewport.h"
#include "tests/engine/ui/UiTestWorld.h"

using eng::RectTransform;
using eng::UiRect;
using eng::UiViewport;
using eng::Vec2;

namespace {

void ExpectRect(const UiRect& got, const UiRect& want) {
    EXPECT_FLOAT_EQ(got.x, want.x);
    EXPECT_FLOAT_EQ(got.y, want.y);
    EXPECT_FLOAT_EQ(got.width, want.width);
    EXPECT_FLOAT_EQ(got.height, want.height);
}

}  // namespace

TEST(RectTransform, LaysOutAnchorsPivotAndSizeInTheReferenceScreen) {
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, position, size;
        UiRect expected;
    };
    // Width is the anchor span times the parent's width plus size.x, so a stretched rect uses a
    // negative size as an inset: 1280 - 40 = 1240. The pivot is the point of the rect placed at
    // the anchor plus the position: bottom-right gives x = 1280 - 10 - 100 = 1170.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {540, 310, 200, 100}},
        {"top-left corner", {0, 0}, {0, 0}, {0, 0}, {20, 30}, {100, 50}, {20, 30, 100, 50}},
        {"bottom-right, inset", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {1170, 660, 100, 50}},
        {"pivot off centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {100, 50}, {640, 310, 100, 50}},
        {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {20, 20, 1240, 680}},
        {"top bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 8}, {0, 60}, {0, 8, 1280, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::UiTestWorld ui;
        auto* rt = ui.world.CreateEntity("w")->Add<RectTransform>();
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->anchoredPosition = c.position;
        rt->size = c.size;
        ExpectRect(rt->ReferenceRect(), c.expected);
    }
}

TEST(RectTransform, ChildIsLaidOutInItsNearestRectAncestor) {
    test::UiTestWorld ui;
    eng::Entity* panel = ui.Widget("Panel", nullptr, 100, 100, 400, 200);
    eng::Entity* group = ui.world.CreateEntity("Group", panel);  // no rect of its own
    auto* child = ui.world.CreateEntity("Label", group)->Add<RectTransform>();
    child->size = {40, 20};  // centred in the panel
    // Only the size was set, so this also relies on anchors and pivot defaulting to the centre: x
    // = 100 + 400 / 2 - 40 / 2 = 280.
    ExpectRect(child->ReferenceRect(), {280, 190, 40, 20});
    child->anchorMin = {0, 0};
    child->anchorMax = {1, 1};
    child->size = {-20, -20};
    ExpectRect(child->ReferenceRect(), {110, 110, 380, 180});
}

TEST(UiViewport, LetterboxesAt16By9) {
    struct Case {
        int w, h;
        UiViewport expected;
    };
    // The scale is the smaller of w / 1280 and h / 720, and the space left over is halved into two
    // bars. For 2560x1080 that is min(2, 1.5) = 1.5, then (2560 - 1920) / 2 = 320.
    const Case cases[] = {
        {1280, 720, {0, 0, 1}},
        {1920, 1080, {0, 0, 1.5f}},
        {1280, 800, {0, 40, 1}},      // bars above and below
        {2560, 1080, {320, 0, 1.5f}}, // bars left and right
        {640, 480, {0, 60, 0.5f}},
        {0, 0, {0, 0, 1}},            // minimised
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const UiViewport v = UiViewport::Letterbox(c.w, c.h);
        EXPECT_FLOAT_EQ(v.x, c.expected.x);
        EXPECT_FLOAT_EQ(v.y, c.expected.y);
        EXPECT_FLOAT_EQ(v.scale, c.expected.scale);
        // The round trip must also hold for the 0x0 window, which is why its scale is 1: a scale
        // of 0 could not be undone.
        const Vec2 back = v.ToReference(v.ToWindow(Vec2{300, 200}));
        EXPECT_FLOAT_EQ(back.x, 300);
        EXPECT_FLOAT_EQ(back.y, 200);
    }
}

TEST(RectTransform, ScreenRectAndHitTestFollowTheWindow) {
    test::UiTestWorld ui;
    auto* rt = ui.Widget("Button", nullptr, 1000, 600, 200, 80)->Get<RectTransform>();

    ExpectRect(rt->ScreenRect(1920, 1080), {1500, 900, 300, 120});
    // The left and top edges belong to the rect, the right and bottom ones do not, so x runs from
    // 1500 up to but not including 1800.
    EXPECT_TRUE(rt->Contains({1500, 900}, 1920, 1080));
    EXPECT_TRUE(rt->Contains({1799, 1019}, 1920, 1080));
    EXPECT_FALSE(rt->Contains({1800, 1000}, 1920, 1080));  // right edge is outside
    EXPECT_FALSE(rt->Contains({1100, 650}, 1920, 1080));   // where it sits at 1280x720

    ExpectRect(rt->ScreenRect(1280, 800), {1000, 640, 200, 80});
    EXPECT_TRUE(rt->Contains({1100, 715}, 1280, 800));
    EXPECT_FALSE(rt->Contains({1100, 639}, 1280, 800));  // above it, by the bar's height
}
