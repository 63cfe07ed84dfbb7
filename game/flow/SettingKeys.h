#pragma once
// The player's settings, each its own key in the setting store (never one of
// the stored upgrades). Floats 0..1 unless said; ints are 1/0. The volumes'
// keys are the sound service's (eng::Audio), the bindings' the input's.

namespace SettingKeys {
inline constexpr const char* kFullscreen = "Fullscreen";
inline constexpr const char* kRumble = "Rumble";      ///< default 1
inline constexpr const char* kTouchShow = "Touch.Show";  ///< absent: shown on touch screens and with --touch
inline constexpr const char* kTouchSize = "Touch.Size";  ///< scale of the controls, 0.6..1.4, default 1
inline constexpr const char* kTouchOpacity = "Touch.Opacity";  ///< 0.2..1, default 1
inline constexpr const char* kTouchLeftHanded = "Touch.LeftHanded";
}  // namespace SettingKeys
