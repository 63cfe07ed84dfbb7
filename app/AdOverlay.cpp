/*
 * Draws the advert simulator's panel or banner and turns mouse, finger, key, pad and script input
 * into calls of its Watch and Skip. Device input comes through Handle, which notes each button
 * press by name for TakeDevicePresses; script input comes through Click, which leaves no such
 * note. Both end in Press. Build and the hit tests share the same rectangles in reference pixels,
 * so a button answers where it is drawn, and eng::UiViewport converts between these and the
 * window. Whether an advert is up is asked of the simulator each time, not stored here.
 */
#include "app/AdOverlay.h"

#include <utility>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/host/AdSimulator.h"
#include "engine/input/SdlEvent.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiClickError.h"
#include "engine/ui/UiViewport.h"
#include "game/flow/ADName.h"

namespace {

// Layout, reference pixels
constexpr eng::UiRect kPanel{340, 160, 600, 390};
constexpr eng::UiRect kWatch{380, 440, 240, 66};
constexpr eng::UiRect kSkip{660, 440, 240, 66};
constexpr eng::UiRect kBar{400, 392, 480, 12};
constexpr eng::UiRect kBanner{420, 640, 440, 60};

const eng::Color kEdge{0.56f, 0.64f, 0.75f, 1}, kBody{0.17f, 0.2f, 0.27f, 0.97f};
const eng::Color kText{0.95f, 0.96f, 0.98f, 1}, kMuted{0.7f, 0.74f, 0.8f, 1};

// What watching earns, in the player's words.
const char* RewardOf(const std::string& method) {
    static constexpr struct {
        ADName name;
        const char* text;
    } kRewards[]{
        {ADName::AddHealthVideo, "Watch to earn more health"},
        {ADName::AddPowerVideo, "Watch to earn more attack power"},
        {ADName::AddAttackRangeVideo, "Watch to earn a longer reach"},
        {ADName::InvencibleVideo, "Watch to shrug off hits"},
    };
    for (const auto& r : kRewards)
        if (ToString(r.name) == method) return r.text;
    // A method with no row above still gets a sentence, so the panel has no empty line.
    return "Watch to earn a reward";
}

void Box(eng::MeshBuilder& mb, const eng::UiRect& r, float radius, eng::Color c) {
    mb.RoundedRect({r.x, r.y}, {r.Right(), r.Bottom()}, radius, eng::Paint::Solid(c));
}

void Label(eng::ScreenOverlay& out, const eng::UiViewport& vp, std::string text, eng::Vec2 centre, float height,
           eng::Color color, bool bold = true) {
    eng::ScreenLabel l;
    l.text = std::move(text);
    // Labels bypass the mesh builder's transform, so position and height are turned into window
    // pixels here: at scale 1.5 a height of 20 becomes 30.
    l.center = vp.ToWindow(centre);
    l.height = height * vp.scale;
    l.color = color;
    l.bold = bold;
    out.labels.push_back(std::move(l));
}

}  // namespace

AdOverlay::AdOverlay(eng::AdSimulator& adverts) : adverts_(adverts) {}

bool AdOverlay::Covering() const { return adverts_.Showing(); }

std::optional<eng::UiRect> AdOverlay::ButtonRect(const std::string& name) {
    if (name == kWatchButton) return kWatch;
    if (name == kSkipButton) return kSkip;
    return std::nullopt;
}

// Returns one of the two name constants itself, which lets Handle compare the down and up buttons
// as pointers. Null outside both, such as at x 640, in the gap between Watch's right edge at 620
// and Skip's left at 660.
const char* AdOverlay::ButtonAt(eng::Vec2 reference) {
    if (kWatch.Contains(reference)) return kWatchButton;
    if (kSkip.Contains(reference)) return kSkipButton;
    return nullptr;
}

void AdOverlay::PressByDevice(const char* button) {
    devicePresses_.emplace_back(button);
    Press(button);
}

// Empties the list as it hands it over, so a press reaches a recording once.
std::vector<std::string> AdOverlay::TakeDevicePresses() { return std::exchange(devicePresses_, {}); }

// Compares addresses, not text: callers have to pass kWatchButton or kSkipButton themselves. An
// equal string held elsewhere is not sure to match, and then nothing happens.
void AdOverlay::Press(const char* button) {
    if (button == kWatchButton) adverts_.Watch();
    else if (button == kSkipButton) adverts_.Skip();
}

bool AdOverlay::Click(const std::string& name) {
    const auto rect = ButtonRect(name);
    // False tells App::FeedScriptEvents that the name belongs elsewhere, and it goes on to the
    // game's own UI.
    if (!rect) return false;
    if (!Covering()) throw eng::UiClickError(name, 0);
    // Swaps the script's string for the matching constant, as Press needs. ButtonRect has already
    // turned away other names, so the second case is Skip.
    Press(name == kWatchButton ? kWatchButton : kSkipButton);
    return true;
}

bool AdOverlay::Handle(const eng::PlatformEvent& pe, int width, int height) {
    const SDL_Event& e = pe.sdl;
    if (!Covering()) {
        // The first event seen after the advert closes drops a half-made press, so that it cannot
        // be completed on a later advert.
        pressed_ = nullptr;
        return false;
    }
    const eng::UiViewport vp = eng::UiViewport::Letterbox(width, height);
    switch (e.type) {
        // Downs are all taken, so nothing under the panel starts a press. Ups
        // and motion go on as well, so a control held when the advert came
        // up is let go.
        case SDL_MOUSEBUTTONDOWN:
            // A finger's copy as a mouse click: the finger itself is handled below.
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                pressed_ = ButtonAt(vp.ToReference({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}));
            return true;
        case SDL_FINGERDOWN:
            // SDL gives finger positions as fractions of the window: 0.5 across a width of 1280 is
            // 640. A down that misses both buttons stores null, and the up that follows then
            // presses nothing.
            pressed_ = ButtonAt(vp.ToReference({e.tfinger.x * static_cast<float>(width), e.tfinger.y * static_cast<float>(height)}));
            return true;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && pressed_) {
                const char* at = ButtonAt(vp.ToReference({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}));
                // Fires on release, and only over the button the press began on: down on Watch and
                // up on Skip does neither.
                if (at == pressed_) PressByDevice(at);
                pressed_ = nullptr;
                return true;
            }
            return false;
        case SDL_FINGERUP:
            if (pressed_) {
                const char* at =
                    ButtonAt(vp.ToReference({e.tfinger.x * static_cast<float>(width), e.tfinger.y * static_cast<float>(height)}));
                if (at == pressed_) PressByDevice(at);
                pressed_ = nullptr;
            }
            // Unlike the mouse's release, this goes on even after it has pressed a button.
            return false;
        case SDL_KEYDOWN:
            // A key already held when the advert came up keeps repeating; without this check it
            // would answer the advert unasked.
            if (e.key.repeat) return false;
            switch (e.key.keysym.scancode) {
                case SDL_SCANCODE_RETURN:
                case SDL_SCANCODE_KP_ENTER:
                case SDL_SCANCODE_SPACE: PressByDevice(kWatchButton); return true;
                case SDL_SCANCODE_ESCAPE: PressByDevice(kSkipButton); return true;
                default: return false;
            }
        case SDL_CONTROLLERBUTTONDOWN:
            if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A) PressByDevice(kWatchButton);
            else if (e.cbutton.button == SDL_CONTROLLER_BUTTON_B) PressByDevice(kSkipButton);
            else return false;
            return true;
        default: return false;
    }
}

void AdOverlay::Build(eng::ScreenOverlay& out, int width, int height, std::optional<eng::Vec2> hover) const {
    const eng::UiViewport vp = eng::UiViewport::Letterbox(width, height);
    eng::MeshBuilder mb(out.mesh);
    if (adverts_.BannerShowing() && !Covering()) {
        // Scales first, then moves by the letterbox offset: with an offset of 160 and a scale of
        // 1.5, x 100 lands at 310. It has to agree with ToWindow, or the labels would drift off
        // their boxes.
        mb.transform = eng::Affine::Translate({vp.x, vp.y}) * eng::Affine::Scale({vp.scale, vp.scale});
        // Drawn before the body and 2 larger on each side, so a thin border stays visible; the
        // radius grows by 2 as well to keep the corners even.
        const eng::UiRect rim{kBanner.x - 2, kBanner.y - 2, kBanner.width + 4, kBanner.height + 4};
        Box(mb, rim, 12, kEdge);
        Box(mb, kBanner, 10, kBody);
        Label(out, vp, "ADVERT", {kBanner.x + 62, kBanner.Center().y}, 20, {1, 0.8f, 0.3f, 1});
        Label(out, vp, "A sponsor's message", {kBanner.x + 270, kBanner.Center().y}, 20, kMuted, false);
    }
    if (!Covering()) return;

    // The whole output dims, letterbox bars too: the game is behind glass.
    mb.transform = eng::Affine{};
    // These corners are already output pixels, hence the identity transform above; the reference
    // transform is put back before the panel is drawn.
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    mb.Polygon({{0, 0}, {w, 0}, {w, h}, {0, h}}, eng::Paint::Solid({0.02f, 0.03f, 0.05f, 0.86f}));

    mb.transform = eng::Affine::Translate({vp.x, vp.y}) * eng::Affine::Scale({vp.scale, vp.scale});
    const eng::UiRect rim{kPanel.x - 3, kPanel.y - 3, kPanel.width + 6, kPanel.height + 6};
    Box(mb, rim, 18, kEdge);
    Box(mb, kPanel, 16, kBody);
    const float cx = kPanel.Center().x;
    Label(out, vp, "REWARDED ADVERT", {cx, kPanel.y + 46}, 30, {1, 0.8f, 0.3f, 1});
    Label(out, vp, RewardOf(adverts_.ShowingMethod()), {cx, kPanel.y + 100}, 24, kText, false);

    const float left = std::max(0.0f, adverts_.SecondsLeft());
    // Rounds up, so 4.2 seconds left reads 5 and the 0 appears only when the time is used up.
    Label(out, vp, std::to_string(static_cast<int>(std::ceil(left))), {cx, kPanel.y + 172}, 72, kText);
    // The floor keeps the division below valid for an advert of zero length.
    const float total = std::max(1e-3f, adverts_.RewardedSeconds());
    const float done = std::clamp(1 - left / total, 0.0f, 1.0f);
    Box(mb, kBar, 6, {0.1f, 0.12f, 0.16f, 1});
    // The fill is at least as wide as the bar is high, as its rounded ends need 12: at 1% done,
    // 4.8 becomes 12. With 10 seconds in total and 4 left, done is 0.6 and the width 288. At
    // exactly 0 nothing is drawn.
    if (done > 0) Box(mb, {kBar.x, kBar.y, std::max(kBar.height, kBar.width * done), kBar.height}, 6, {1, 0.8f, 0.3f, 1});

    const std::optional<eng::Vec2> at = hover ? std::optional(vp.ToReference(*hover)) : std::nullopt;
    auto button = [&](const eng::UiRect& r, const char* text, eng::Color body) {
        const bool lit = at && r.Contains(*at);
        // Lighting multiplies the body colour, so Watch's green goes from 0.56 to 0.7; the clamps
        // below keep a channel from passing 1.
        const float k = lit ? 1.25f : 1.0f;
        Box(mb, {r.x - 2, r.y - 2, r.width + 4, r.height + 4}, 12, lit ? kText : kEdge);
        Box(mb, r, 10, {std::min(1.0f, body.r * k), std::min(1.0f, body.g * k), std::min(1.0f, body.b * k), 1});
        Label(out, vp, text, r.Center(), 28, kText);
    };
    button(kWatch, "Watch", {0.2f, 0.56f, 0.3f, 1});
    button(kSkip, "Skip", {0.3f, 0.33f, 0.4f, 1});
    Label(out, vp, "Skip closes it without the reward", {cx, kPanel.Bottom() - 22}, 17, kMuted, false);
}
