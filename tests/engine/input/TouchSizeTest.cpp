// The touch controls keep their buttons big enough for a thumb on any
// display density, and show by themselves where touch comes first.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/input/InputFrame.h"
#include "engine/input/TouchControls.h"

using eng::TouchControls;

namespace {

// One screen to test on. The dpi is pixels per inch of glass, so together with the pixel size it
// tells how large a button really comes out.
struct Display {
    const char* name;
    float dpi;
    int width, height;  // pixels
};

// Across on the glass, millimetres, of a radius in reference pixels.
float Millimetres(float referenceRadius, const Display& d) {
    // Layout positions are in a 1280 x 720 reference frame, and the smaller ratio is the one that
    // fits both ways: the 2048 x 1536 tablet gives min(1.6, 2.13) = 1.6.
    const float pixelsPerReference = std::min(d.width / 1280.0f, d.height / 720.0f);
    // Radius to diameter, then pixels to inches to millimetres. A radius of 50 at 854 x 480 and
    // 240 dpi is 100 * 0.667 / 240 * 25.4, about 7.1 mm.
    return 2 * referenceRadius * pixelsPerReference / d.dpi * 25.4f;
}

}  // namespace

TEST(TouchControls, ButtonsStayAtLeastNineMillimetresAcross) {
    const Display displays[] = {
        {"desktop", 96, 1280, 720},
        {"phone 6.1in 1080p", 420, 2340, 1080},
        {"phone 5in 720p", 294, 1280, 720},
        {"phone 4in 480p", 240, 854, 480},
        {"tablet", 264, 2048, 1536},
    };
    for (const Display& d : displays) {
        TouchControls touch;
        // The fit has to come before Layout, since the radii read below already include the
        // growth.
        touch.FitToDisplay(d.dpi, d.width, d.height);
        for (const TouchControls::ButtonSpot& b : touch.Layout())
            EXPECT_GE(Millimetres(b.radius, d), TouchControls::kMinButtonMm - 1e-3f) << d.name << " " << b.label;
        // Growth may enlarge the controls but not shrink them, and it stops at the cap.
        EXPECT_GE(touch.Growth(), 1.0f);
        EXPECT_LE(touch.Growth(), TouchControls::kMaxGrowth);
    }
}

TEST(TouchControls, LargeScreensKeepTheDrawnLayout) {
    TouchControls touch;
    touch.FitToDisplay(96, 1920, 1080);
    EXPECT_EQ(touch.Growth(), 1.0f);
    touch.FitToDisplay(0, 1920, 1080);  // unknown density: left as it is
    EXPECT_EQ(touch.Growth(), 1.0f);
    const auto layout = touch.Layout();
    ASSERT_EQ(layout.size(), TouchControls::Buttons().size());
    // Exact comparison is meant: at a growth of 1 the layout must give back the drawn numbers
    // unchanged, not merely close ones.
    for (size_t i = 0; i < layout.size(); ++i) {
        EXPECT_EQ(layout[i].centre.x, TouchControls::Buttons()[i].centre.x);
        EXPECT_EQ(layout[i].radius, TouchControls::Buttons()[i].radius);
    }
}

TEST(TouchControls, GrownButtonsAreWhereTheyAreDrawnAndStayOnScreen) {
    const Display phone{"phone 4in 480p", 240, 854, 480};
    TouchControls touch;
    touch.visible = true;
    touch.FitToDisplay(phone.dpi, phone.width, phone.height);
    // Without growth the rim touches below would land on the drawn buttons and prove nothing, so
    // stop here.
    ASSERT_GT(touch.Growth(), 1.0f);
    long long finger = 1;
    for (const TouchControls::ButtonSpot& b : touch.Layout()) {
        EXPECT_GE(b.centre.x - b.radius, 640) << b.label << " reaches past the middle";
        EXPECT_LE(b.centre.x + b.radius, 1280) << b.label;
        EXPECT_GE(b.centre.y - b.radius, 0) << b.label;
        EXPECT_LE(b.centre.y + b.radius, 720) << b.label;
        // A touch at the grown button's rim, where the drawn layout had none.
        const eng::Vec2 rim = b.centre + eng::Vec2{0, -b.radius * 0.95f};
        // Down takes screen pixels, so the reference point is scaled on each axis: x = 1280
        // becomes 854 and y = 720 becomes 480. The touch lies at 95% of the radius, just inside
        // the rim.
        touch.Down(finger, {rim.x / 1280 * phone.width, rim.y / 720 * phone.height}, phone.width, phone.height);
        eng::InputFrame f;
        touch.Poll(f);
        EXPECT_TRUE(f.Held(b.key)) << b.label;
        // Lift this finger before the next button, and give the next touch a new id, so that no
        // earlier press can satisfy the check.
        touch.Up(finger++);
    }
    // The grown stick reads full travel at its grown rim.
    const eng::Vec2 c = touch.StickCentre();
    touch.Down(9, {(c.x + touch.StickRadius()) / 1280 * phone.width, c.y / 720 * phone.height}, phone.width,
               phone.height);
    EXPECT_NEAR(touch.Stick().x, 1.0f, 1e-3f);
    touch.ReleaseAll();
    EXPECT_EQ(touch.Stick().x, 0.0f);
}

TEST(TouchControls, AtTheirLargestNoTwoControlsOverlap) {
    TouchControls touch;
    touch.FitToDisplay(1000, 854, 480);  // denser than any phone: the growth is capped
    ASSERT_EQ(touch.Growth(), TouchControls::kMaxGrowth);
    const auto layout = touch.Layout();
    // The stick is checked against each button and each pair of buttons once (j starts at i + 1).
    // Two circles are apart when their centres are farther from each other than the sum of their
    // radii.
    for (size_t i = 0; i < layout.size(); ++i) {
        const auto& a = layout[i];
        EXPECT_GT((a.centre - touch.StickCentre()).Magnitude(), a.radius + touch.StickRadius()) << a.label;
        EXPECT_GE(a.centre.y - a.radius, 0) << a.label;
        EXPECT_LE(a.centre.y + a.radius, 720) << a.label;
        for (size_t j = i + 1; j < layout.size(); ++j)
            EXPECT_GT((a.centre - layout[j].centre).Magnitude(), a.radius + layout[j].radius)
                << a.label << " and " << layout[j].label;
    }
}

TEST(TouchControls, ShowByThemselvesWhereTouchComesFirst) {
    // Android and iOS show the controls even when no touch screen is reported; on Linux the report
    // decides.
    struct Case {
        const char* platform;
        bool touchScreen, shown;
    } cases[] = {
        {"Android", false, true}, {"Android", true, true}, {"iOS", false, true},
        {"Linux", true, true},    {"Linux", false, false}, {"Windows", false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TouchControls::ShownByDefault(c.platform, c.touchScreen), c.shown) << c.platform << c.touchScreen;
}
