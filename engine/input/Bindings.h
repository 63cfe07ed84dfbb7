#pragma once
// Which physical keys and pad buttons drive which of the Input service's axes
// and keys. The keyboard and gamepad sources read through it, so nothing above
// Input knows about remapping. Each action has its defaults (arrows and WASD
// both move); binding a key by hand replaces them with that one key. Menu keys
// (Enter, Space, Backspace, pad A and B, arrows, d-pad and stick) stay fixed.
//
// Codes are SDL scancodes for the keyboard and SDL game-controller buttons for
// pads. Stored as "Bind.Key.<Action>" and "Bind.Pad.<Action>" (an int each;
// absent: the defaults).

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputFrame.h"
#include "engine/input/Key.h"

namespace eng {

class SettingStore;

enum class Action { Left, Right, Up, Down, Run, Attack1, Attack2, Grab, Shield, Pause, Mute, Count };
enum class Device { Keyboard, Pad };

inline constexpr std::size_t kActionCount = static_cast<std::size_t>(Action::Count);

class Bindings {
public:
    struct ActionInfo {
        Action action;
        const char* name;   ///< in store keys and content ("Attack1")
        const char* label;  ///< for people ("Attack 1")
    };
    static const std::array<ActionInfo, kActionCount>& Actions();
    static std::optional<Action> ActionNamed(std::string_view name);
    static std::string StoreKey(Device device, Action action);
    /// A key or button as people read it ("Left Shift", "RB"); "none" for a bad code.
    static std::string CodeName(Device device, int code);
    /// Marks in `into` what a held action drives: an axis end or a key.
    /// Opposite directions held together cancel out.
    static void Drive(const std::array<bool, kActionCount>& held, InputFrame& into);

    Bindings();

    /// The codes that drive `action` now.
    const std::vector<int>& Codes(Device device, Action action) const;
    /// The action a code drives, if any.
    std::optional<Action> ActionOf(Device device, int code) const;
    /// Binds `code` alone to `action`. Refused when another action has it:
    /// returns why ("J is already Attack 1"); empty when done.
    std::string Bind(Device device, Action action, int code);
    /// Every action of both devices back to its defaults.
    void ResetDefaults();
    bool IsDefault(Device device, Action action) const;

    /// Takes the stored bindings (a stored code another action already holds
    /// is left at its defaults); Save writes every changed one and removes the rest.
    void Load(const SettingStore& store);
    void Save(SettingStore& store) const;

    // Capture: the next key or button pressed on `device` binds `action`.
    /// The sources offer each press while a capture waits; Backspace cancels a
    /// keyboard capture.
    void StartCapture(Device device, Action action);
    void CancelCapture() { capture_.reset(); }
    bool Capturing(Device device) const { return capture_ && capture_->device == device; }
    bool Capturing() const { return capture_.has_value(); }
    /// The action a capture waits for (meaningful while Capturing()).
    Action CaptureAction() const { return capture_ ? capture_->action : Action::Count; }
    /// A press on `device` while capturing it; true when it was taken.
    bool Offer(Device device, int code);
    /// What the last capture came to (empty: bound; else why not), once.
    std::optional<std::string> TakeCaptureResult();

private:
    struct Capture {
        Device device;
        Action action;
    };
    std::array<std::array<std::vector<int>, kActionCount>, 2> codes_;
    std::optional<Capture> capture_;
    std::optional<std::string> captureResult_;
};

}  // namespace eng
