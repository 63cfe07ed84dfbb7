/*
 * Keeps the fullscreen setting and the window in step, then copies the touch settings over. The
 * value last applied tells which side changed: if the store differs from it the window follows,
 * otherwise the store takes the window's state.
 */
#include "app/WindowSettings.h"

#include <algorithm>

#include "engine/input/TouchControls.h"
#include "engine/render/Window.h"
#include "engine/store/SettingStore.h"
#include "game/flow/SettingKeys.h"

void WindowSettings::Apply(eng::SettingStore& store, eng::Window& window, eng::TouchControls& touch) {
    const int stored = store.GetInt(SettingKeys::kFullscreen, 0) != 0 ? 1 : 0;
    // The first call always lands here, as -1 matches neither 0 nor 1. If the toggle does not
    // take, the next call writes the window's real state back.
    if (stored != storedFullscreen_) {
        // The store changed (the settings screen, or start-up): the window follows.
        if (window.Fullscreen() != (stored == 1)) window.ToggleFullscreen();
        storedFullscreen_ = stored;
    } else if (window.Fullscreen() != (stored == 1)) {
        // A key toggled the window: the setting follows.
        storedFullscreen_ = window.Fullscreen() ? 1 : 0;
        store.SetInt(SettingKeys::kFullscreen, storedFullscreen_);
    }
    touch.visible = store.HasKey(SettingKeys::kTouchShow) ? store.GetInt(SettingKeys::kTouchShow, 0) != 0 : touchByDefault_;
    // Out-of-range values are pulled in on use, not in the store: a stored size of 3 acts as 1.4.
    touch.sizeScale = std::clamp(store.GetFloat(SettingKeys::kTouchSize, 1), 0.6f, 1.4f);
    touch.opacity = std::clamp(store.GetFloat(SettingKeys::kTouchOpacity, 1), 0.2f, 1.0f);
    touch.leftHanded = store.GetInt(SettingKeys::kTouchLeftHanded, 0) != 0;
}
