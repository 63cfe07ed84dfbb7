// The player's touch choices: a left-handed layout mirrors stick and buttons
// (the pause button stays in its corner), size scales them, and the stick
// follows the finger on its new side.

#include <gtest/gtest.h>

#include "engine/input/InputFrame.h"
#include "engine/input/TouchControls.h"

TEST(TouchControls, LeftHandedMirrorsAndSizeScales) {
    eng::TouchControls t;
    t.visible = true;
    const auto right = t.Layout();
    t.leftHanded = true;
    t.sizeScale = 1.2f;
    const auto left = t.Layout();
    EXPECT_GT(t.StickCentre().x, 640) << "the stick moves to the right";
    EXPECT_NEAR(t.StickRadius(), eng::TouchControls::kStickRadius * 1.2f, 1e-4f);
    for (size_t i = 0; i < left.size(); ++i) {
        SCOPED_TRACE(left[i].label);
        EXPECT_NEAR(left[i].radius, right[i].radius * 1.2f, 1e-4f);
        if (left[i].key == eng::Key::Escape)
            EXPECT_GT(left[i].centre.x, 640) << "pause stays top right";
        else
            EXPECT_LT(left[i].centre.x, 640);
    }
    // A finger on the mirrored stick's rim pushes right.
    const eng::Vec2 c = t.StickCentre();
    t.Down(1, {c.x + t.StickRadius(), c.y}, 1280, 720);
    eng::InputFrame f;
    t.Poll(f);
    EXPECT_NEAR(f.horizontal, 1, 1e-4f);
}
