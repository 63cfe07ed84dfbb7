#pragma once
// The settings screen's display choices, applied to the window every frame
// so a change shows at once: fullscreen (kept in step with F11 and Alt+Enter
// both ways) and the touch controls' visibility, size, opacity and hand.

namespace eng {
class SettingStore;
class TouchControls;
class Window;
}  // namespace eng

class WindowSettings {
public:
    /// `touchByDefault`: the controls show when the store has no say (a touch screen, --touch).
    explicit WindowSettings(bool touchByDefault) : touchByDefault_(touchByDefault) {}

    void Apply(eng::SettingStore& store, eng::Window& window, eng::TouchControls& touch);

private:
    bool touchByDefault_;
    int storedFullscreen_ = -1;  ///< the store's value last applied; -1 before the first
};
