#pragma once
// The desktop advert simulator on screen. A rewarded advert covers the game
// with a panel: what watching earns, a countdown and the Watch and Skip
// buttons (mouse, finger, Enter / Space and Escape, or a script's click by
// name). Any other advert shows a banner across the top for a moment while
// the game plays on. Laid out in the 1280x720 reference space, letterboxed
// like the UI.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Vec.h"
#include "engine/input/PlatformEvent.h"
#include "engine/ui/UiRect.h"

namespace eng {
class AdSimulator;
struct ScreenOverlay;
}  // namespace eng

class AdOverlay {
public:
    // Button names, as a script clicks them
    static constexpr const char* kWatchButton = "AdvertWatch";
    static constexpr const char* kSkipButton = "AdvertSkip";

    explicit AdOverlay(eng::AdSimulator& adverts);

    /// A rewarded advert is on show: nothing under it takes input.
    bool Covering() const;

    /// Presses Watch or Skip by name. False for any other name; a throw of
    /// eng::UiClickError for one of ours while no rewarded advert shows.
    bool Click(const std::string& name);

    /// Takes mouse, finger and key events over a `width` x `height` window
    /// (mouse coordinates). While it covers the game it takes every one of
    /// them, so nothing under the panel is pressed; otherwise none.
    bool Handle(const eng::PlatformEvent& e, int width, int height);

    /// Adds its look for a `width` x `height` output (pixels) to `out`;
    /// `hover` is the mouse in output pixels, for the lit button.
    void Build(eng::ScreenOverlay& out, int width, int height, std::optional<eng::Vec2> hover) const;

    /// The buttons the mouse, a finger, a key or a pad pressed since the last
    /// call, by name (what a recording keeps as clicks).
    std::vector<std::string> TakeDevicePresses();

    /// A button's rectangle in reference pixels; none for another name.
    static std::optional<eng::UiRect> ButtonRect(const std::string& name);

private:
    /// The button under a reference point: Watch, Skip or none.
    static const char* ButtonAt(eng::Vec2 reference);
    void Press(const char* button);
    void PressByDevice(const char* button);

    eng::AdSimulator& adverts_;
    const char* pressed_ = nullptr;  ///< the button a click went down on
    std::vector<std::string> devicePresses_;
};
