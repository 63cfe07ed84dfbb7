#pragma once
// On-screen controls for touch screens: a virtual stick on the left and the
// J, K, L, run and pause buttons on the right, drawn semi-transparent over
// the game. Several fingers at once (SDL finger events); with `mouseDrives`
// the left mouse button acts as one more finger, for trying them on a desktop.
// A finger that lands on no control is left to the UI (PointerInput).
// Laid out in the 1280x720 reference space, letterboxed like the UI, and
// grown about the screen's corners on a dense small screen so that every
// button stays at least kMinButtonMm across under a thumb.

#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Vec.h"
#include "engine/input/InputSource.h"
#include "engine/input/Key.h"
#include "engine/input/PlatformEvent.h"

namespace eng {

struct ScreenOverlay;
class UiSystem;

class TouchControls : public InputSource {
public:
    // Layout, reference pixels
    static constexpr Vec2 kStickCentre{190, 540};
    static constexpr float kStickRadius = 110;   ///< knob travel; the axes read 1 at the rim
    static constexpr float kStickDeadZone = 0.2f;///< of the travel
    struct ButtonSpot {
        Key key;
        Vec2 centre;
        float radius;
        const char* label;
    };
    /// The layout at its drawn size for a large screen.
    static const std::vector<ButtonSpot>& Buttons();

    /// The smallest a button may be across on the glass, millimetres.
    static constexpr float kMinButtonMm = 9;
    /// How far the layout may grow for that: beyond it the controls would cover the street.
    static constexpr float kMaxGrowth = 1.9f;
    /// Whether the controls show without being asked: on a phone, or when
    /// the machine has a touch screen. `platform` as SDL_GetPlatform names it.
    static bool ShownByDefault(std::string_view platform, bool touchScreen);

    bool visible = false;      ///< shown and taking touches (touch devices, --touch)
    // The player's choices (the settings screen)
    float sizeScale = 1;       ///< on top of the display's fit (0.6..1.4 from the settings)
    float opacity = 1;         ///< of the drawn controls, 0..1
    bool leftHanded = false;   ///< stick on the right, buttons on the left
    bool mouseDrives = false;  ///< the left mouse button is a finger
    /// When set, a touch in the stick's zone that lands on a pressable UI
    /// widget (a centred menu button reaches into it) is left to the UI;
    /// the drawn stick itself stays the stick's. Not owned.
    const UiSystem* ui = nullptr;

    /// Takes finger (and, with mouseDrives, mouse) events over a `width` x
    /// `height` window (in the units of the window's mouse coordinates).
    /// True when the event landed on a control, so nothing else should take it.
    bool Handle(const PlatformEvent& e, int width, int height);
    /// Sizes the layout for an output of `pixelWidth` x `pixelHeight` pixels
    /// on a display of `dpi` pixels per inch (0 or less: unknown, left as it is).
    void FitToDisplay(float dpi, int pixelWidth, int pixelHeight);
    /// What the layout was grown by (1: as drawn).
    float Growth() const { return growth_; }
    /// The buttons as they are laid out now, reference pixels.
    std::vector<ButtonSpot> Layout() const;
    Vec2 StickCentre() const;
    float StickRadius() const { return kStickRadius * Scale(); }
    /// The display's fit times the player's size.
    float Scale() const { return growth_ * sizeScale; }
    void Poll(InputFrame& into) override;
    /// Its look for a `width` x `height` output (pixels).
    void BuildOverlay(ScreenOverlay& out, int width, int height) const;

    // Touches by position, in window units (what Handle feeds in; tests drive these).
    void Down(long long finger, Vec2 point, int width, int height);
    void Move(long long finger, Vec2 point, int width, int height);
    void Up(long long finger);
    /// Lets go of every touch (the app left the screen: no release will come).
    void ReleaseAll() { touches_.clear(); }
    /// The stick's axes now (-1..1 each, y up).
    Vec2 Stick() const;

private:
    struct Touch {
        long long finger;
        int button;        // index into Buttons(), or -1 for the stick
        Vec2 reference;    // where it is, reference pixels
    };
    std::vector<Touch> touches_;
    float growth_ = 1;
};

}  // namespace eng
