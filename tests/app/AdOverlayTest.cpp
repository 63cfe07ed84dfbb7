// The advert overlay: Watch and Skip by name, mouse, finger, key and pad;
// the panel takes every press while it covers the game and none otherwise;
// what it draws follows the simulator's countdown and banner.

#include "app/AdOverlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/host/AdSimulator.h"
#include "engine/host/HostBridge.h"
#include "engine/input/SdlEvent.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiClickError.h"
#include "engine/ui/UiViewport.h"
#include "tests/support/SdlEvents.h"

namespace {

class AdOverlayTest : public ::testing::Test {
protected:
    AdOverlayTest() {
        auto owned = std::make_unique<eng::AdSimulator>(
            eng::AdSimulator::Config{{"AddHealthVideo"}, "ADManager", "Video_CallBack", 3, 1.5f});
        sim = owned.get();
        bridge.SetHost(std::move(owned));
        overlay.emplace(*sim);
    }

    size_t Reports() { return bridge.TakeMessages().size(); }

    // Window units of a reference point, for a window of the given size.
    static eng::Vec2 At(eng::Vec2 reference, int w, int h) { return eng::UiViewport::Letterbox(w, h).ToWindow(reference); }
    static eng::Vec2 CentreOf(const char* button, int w = 1280, int h = 720) {
        return At(AdOverlay::ButtonRect(button)->Center(), w, h);
    }

    bool Send(const SDL_Event& e, int w = 1280, int h = 720) { return overlay->Handle(eng::AsPlatformEvent(e), w, h); }
    bool Mouse(Uint32 type, eng::Vec2 p, int w = 1280, int h = 720, Uint32 which = 0) {
        return Send(test::MouseButton(type, p, which), w, h);
    }
    bool Finger(Uint32 type, eng::Vec2 p) { return Send(test::Finger(type, 7, p, 1280, 720)); }
    bool Key(SDL_Scancode sc) { return Send(test::Key(SDL_KEYDOWN, sc)); }
    bool Pad(SDL_GameControllerButton b) { return Send(test::PadButton(b)); }
    std::vector<std::string> Labels(std::optional<eng::Vec2> hover = std::nullopt) {
        eng::ScreenOverlay out;
        overlay->Build(out, 1280, 720, hover);
        std::vector<std::string> texts;
        for (const auto& l : out.labels) texts.push_back(l.text);
        return texts;
    }
    static bool Has(const std::vector<std::string>& v, const std::string& s) {
        return std::find(v.begin(), v.end(), s) != v.end();
    }

    eng::HostBridge bridge;
    eng::AdSimulator* sim = nullptr;
    std::optional<AdOverlay> overlay;
};

}  // namespace

TEST_F(AdOverlayTest, ClicksByNameWatchOrSkipOnlyWhileAnAdvertShows) {
    EXPECT_THROW(overlay->Click(AdOverlay::kWatchButton), eng::UiClickError);
    EXPECT_FALSE(overlay->Click("PauseButton"));  // not one of ours

    bridge.CallHost("AddHealthVideo");
    EXPECT_TRUE(overlay->Covering());
    EXPECT_FALSE(overlay->Click("PauseButton"));
    EXPECT_TRUE(overlay->Click(AdOverlay::kWatchButton));
    EXPECT_FALSE(overlay->Covering());
    EXPECT_EQ(Reports(), 1u);

    bridge.CallHost("AddHealthVideo");
    EXPECT_TRUE(overlay->Click(AdOverlay::kSkipButton));
    EXPECT_FALSE(overlay->Covering());
    EXPECT_EQ(Reports(), 0u);
    EXPECT_THROW(overlay->Click(AdOverlay::kSkipButton), eng::UiClickError);
}

TEST_F(AdOverlayTest, AClickPressesTheButtonItWentDownAndCameUpOn) {
    struct Case {
        const char* name;
        int w, h;  // window size: a plain 16:9, a larger one, one with bars at the top and bottom
        const char* down;
        const char* up;
        bool covering;   // after the click
        size_t reports;
    } cases[] = {
        {"watch", 1280, 720, AdOverlay::kWatchButton, AdOverlay::kWatchButton, false, 1},
        {"watch, big window", 1920, 1080, AdOverlay::kWatchButton, AdOverlay::kWatchButton, false, 1},
        {"skip, letterboxed", 1000, 1000, AdOverlay::kSkipButton, AdOverlay::kSkipButton, false, 0},
        {"down on one, up on the other", 1280, 720, AdOverlay::kWatchButton, AdOverlay::kSkipButton, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bridge.CallHost("AddHealthVideo");
        EXPECT_TRUE(Mouse(SDL_MOUSEBUTTONDOWN, CentreOf(c.down, c.w, c.h), c.w, c.h));
        EXPECT_TRUE(Mouse(SDL_MOUSEBUTTONUP, CentreOf(c.up, c.w, c.h), c.w, c.h));
        EXPECT_EQ(overlay->Covering(), c.covering);
        EXPECT_EQ(Reports(), c.reports);
        sim->Skip();
    }
}

TEST_F(AdOverlayTest, FingersKeysAndThePadPressItToo) {
    bridge.CallHost("AddHealthVideo");
    EXPECT_TRUE(Finger(SDL_FINGERDOWN, CentreOf(AdOverlay::kWatchButton)));
    // The mouse click SDL makes of the same tap is taken but presses nothing.
    EXPECT_TRUE(Mouse(SDL_MOUSEBUTTONDOWN, CentreOf(AdOverlay::kSkipButton), 1280, 720, SDL_TOUCH_MOUSEID));
    Finger(SDL_FINGERUP, CentreOf(AdOverlay::kWatchButton));
    EXPECT_FALSE(overlay->Covering());
    EXPECT_EQ(Reports(), 1u);

    struct Case {
        const char* name;
        std::function<bool()> press;
        size_t reports;
    } cases[] = {
        {"Enter watches", [&] { return Key(SDL_SCANCODE_RETURN); }, 1},
        {"Space watches", [&] { return Key(SDL_SCANCODE_SPACE); }, 1},
        {"Escape skips", [&] { return Key(SDL_SCANCODE_ESCAPE); }, 0},
        {"pad A watches", [&] { return Pad(SDL_CONTROLLER_BUTTON_A); }, 1},
        {"pad B skips", [&] { return Pad(SDL_CONTROLLER_BUTTON_B); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bridge.CallHost("AddHealthVideo");
        EXPECT_TRUE(c.press());
        EXPECT_FALSE(overlay->Covering());
        EXPECT_EQ(Reports(), c.reports);
    }
}

TEST_F(AdOverlayTest, WhileItCoversTheGameEveryPressStopsHere) {
    const eng::Vec2 corner{20, 20};
    EXPECT_FALSE(Mouse(SDL_MOUSEBUTTONDOWN, corner));  // nothing on show: the game takes it
    EXPECT_FALSE(Key(SDL_SCANCODE_ESCAPE));

    bridge.CallHost("AddHealthVideo");
    EXPECT_TRUE(Mouse(SDL_MOUSEBUTTONDOWN, corner));
    EXPECT_TRUE(Finger(SDL_FINGERDOWN, corner));
    // Releases go on to the game, so a control held when the advert came up is let go.
    EXPECT_FALSE(Finger(SDL_FINGERUP, corner));
    EXPECT_FALSE(Key(SDL_SCANCODE_RIGHT));
    EXPECT_TRUE(overlay->Covering());
    EXPECT_EQ(Reports(), 0u);

    bridge.CallHost("PauseAD");  // a banner under the panel does not change that
    sim->Skip();
    EXPECT_FALSE(Mouse(SDL_MOUSEBUTTONDOWN, CentreOf(AdOverlay::kWatchButton)));  // a banner covers nothing
}

TEST_F(AdOverlayTest, DrawsTheCountdownThePanelAndTheBanner) {
    EXPECT_TRUE(Labels().empty());

    bridge.CallHost("PauseAD");
    auto banner = Labels();
    EXPECT_TRUE(Has(banner, "ADVERT"));
    EXPECT_FALSE(Has(banner, "Watch"));

    bridge.CallHost("AddHealthVideo");
    auto panel = Labels();
    EXPECT_TRUE(Has(panel, "Watch"));
    EXPECT_TRUE(Has(panel, "Skip"));
    EXPECT_TRUE(Has(panel, "3"));
    EXPECT_TRUE(Has(panel, "Watch to earn more health"));
    EXPECT_FALSE(Has(panel, "ADVERT"));  // the panel hides the banner
    for (int i = 0; i < 72; ++i) bridge.Update(1.0f / 60);  // 1.2 s
    EXPECT_TRUE(Has(Labels(), "2"));

    eng::ScreenOverlay out;
    overlay->Build(out, 1280, 720, std::nullopt);
    EXPECT_FALSE(out.mesh.Empty());
}
