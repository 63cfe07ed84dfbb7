/*
 * Maps keyboard scancodes and pad buttons to game actions, with one table per device and one list
 * of codes per action. The tables start from the defaults; Load lays stored codes over them, Bind
 * replaces a list, and Save writes back what differs. Bind and Load keep a code from serving two
 * actions of one device, so ActionOf has a single answer. For rebinding, StartCapture names the
 * target, Offer hands it the next code, and TakeCaptureResult collects the outcome. Drive turns
 * held actions into axes and fixed keys.
 */
#include "engine/input/Bindings.h"

#include <SDL.h>

#include <algorithm>
#include <utility>

#include "engine/store/SettingStore.h"

namespace eng {

namespace {

using Codes = std::vector<int>;

// Rows are picked by Index(action), so they must stay in the order of Action's values, as in
// PadDefaults and Actions.
const std::array<Codes, kActionCount>& KeyDefaults() {
    static const std::array<Codes, kActionCount> d{
        Codes{SDL_SCANCODE_LEFT, SDL_SCANCODE_A}, Codes{SDL_SCANCODE_RIGHT, SDL_SCANCODE_D},
        Codes{SDL_SCANCODE_UP, SDL_SCANCODE_W},   Codes{SDL_SCANCODE_DOWN, SDL_SCANCODE_S},
        Codes{SDL_SCANCODE_LSHIFT},               Codes{SDL_SCANCODE_J},
        Codes{SDL_SCANCODE_K},                    Codes{SDL_SCANCODE_L},
        Codes{SDL_SCANCODE_I},                    Codes{SDL_SCANCODE_ESCAPE},
        Codes{SDL_SCANCODE_M},
    };
    return d;
}

const std::array<Codes, kActionCount>& PadDefaults() {
    static const std::array<Codes, kActionCount> d{
        Codes{SDL_CONTROLLER_BUTTON_DPAD_LEFT}, Codes{SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
        Codes{SDL_CONTROLLER_BUTTON_DPAD_UP},   Codes{SDL_CONTROLLER_BUTTON_DPAD_DOWN},
        Codes{SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER},
        Codes{SDL_CONTROLLER_BUTTON_A},         Codes{SDL_CONTROLLER_BUTTON_B},
        Codes{SDL_CONTROLLER_BUTTON_X},         Codes{SDL_CONTROLLER_BUTTON_Y},
        Codes{SDL_CONTROLLER_BUTTON_START},     Codes{},
    };
    return d;
}

const std::array<Codes, kActionCount>& Defaults(Device d) { return d == Device::Keyboard ? KeyDefaults() : PadDefaults(); }

bool ValidCode(Device d, int code) {
    return code >= 0 && code < (d == Device::Keyboard ? static_cast<int>(SDL_NUM_SCANCODES)
                                                      : static_cast<int>(SDL_CONTROLLER_BUTTON_MAX));
}

std::size_t Index(Device d) { return d == Device::Keyboard ? 0 : 1; }
std::size_t Index(Action a) { return static_cast<std::size_t>(a); }

}  // namespace

const std::array<Bindings::ActionInfo, kActionCount>& Bindings::Actions() {
    static const std::array<ActionInfo, kActionCount> a{{
        {Action::Left, "Left", "Move left"},
        {Action::Right, "Right", "Move right"},
        {Action::Up, "Up", "Move up"},
        {Action::Down, "Down", "Move down"},
        {Action::Run, "Run", "Run"},
        {Action::Attack1, "Attack1", "Attack 1"},
        {Action::Attack2, "Attack2", "Attack 2"},
        {Action::Grab, "Grab", "Grab / throw"},
        {Action::Shield, "Shield", "Shield"},
        {Action::Pause, "Pause", "Pause"},
        {Action::Mute, "Mute", "Mute"},
    }};
    return a;
}

std::optional<Action> Bindings::ActionNamed(std::string_view name) {
    for (const ActionInfo& i : Actions())
        if (name == i.name) return i.action;
    return std::nullopt;
}

// The stored key contains the action's name, so renaming one orphans saved bindings: Grab on the
// pad is "Bind.Pad.Grab".
std::string Bindings::StoreKey(Device device, Action action) {
    return std::string(device == Device::Keyboard ? "Bind.Key." : "Bind.Pad.") + Actions()[Index(action)].name;
}

std::string Bindings::CodeName(Device device, int code) {
    if (!ValidCode(device, code)) return "none";
    if (device == Device::Keyboard) {
        const char* n = SDL_GetScancodeName(static_cast<SDL_Scancode>(code));
        return n && *n ? n : "Key " + std::to_string(code);
    }
    // Indexed by SDL's button number, so the order matters: 9 gives "LB". Buttons beyond the list
    // are shown by number.
    static constexpr const char* kPad[] = {"A",       "B",       "X",        "Y",         "Back",
                                           "Guide",   "Start",   "L3",       "R3",        "LB",
                                           "RB",      "D-pad up", "D-pad down", "D-pad left", "D-pad right",
                                           "Misc",    "Paddle 1", "Paddle 2", "Paddle 3",  "Paddle 4",
                                           "Touchpad"};
    const auto i = static_cast<std::size_t>(code);
    return i < std::size(kPad) ? kPad[i] : "Button " + std::to_string(code);
}

void Bindings::Drive(const std::array<bool, kActionCount>& held, InputFrame& into) {
    auto on = [&](Action a) { return held[Index(a)] ? 1.0f : 0.0f; };
    // Opposite directions held together cancel: 1 - 1 = 0. Both axes are overwritten, not added
    // to.
    into.horizontal = on(Action::Right) - on(Action::Left);
    into.vertical = on(Action::Up) - on(Action::Down);
    // The keys sent are fixed whatever the binding: Attack1 bound to another code still holds
    // Key::J, so readers of the frame need not know the bindings.
    static constexpr std::pair<Action, Key> kKeys[] = {{Action::Run, Key::LeftShift}, {Action::Attack1, Key::J},
                                                      {Action::Attack2, Key::K},  {Action::Grab, Key::L},
                                                      {Action::Shield, Key::I},   {Action::Pause, Key::Escape},
                                                      {Action::Mute, Key::M}};
    for (auto [a, k] : kKeys)
        if (held[Index(a)]) into.Hold(k);
}

Bindings::Bindings() { ResetDefaults(); }

const std::vector<int>& Bindings::Codes(Device device, Action action) const { return codes_[Index(device)][Index(action)]; }

std::optional<Action> Bindings::ActionOf(Device device, int code) const {
    const auto& table = codes_[Index(device)];
    for (std::size_t a = 0; a < kActionCount; ++a)
        if (std::find(table[a].begin(), table[a].end(), code) != table[a].end()) return static_cast<Action>(a);
    return std::nullopt;
}

std::string Bindings::Bind(Device device, Action action, int code) {
    if (!ValidCode(device, code)) return "That cannot be bound";
    // A code the action already has passes this test. Binding A to Left, by default {LEFT, A},
    // leaves just {A}, since the whole list is replaced.
    if (const auto other = ActionOf(device, code); other && *other != action)
        return CodeName(device, code) + " is already " + Actions()[Index(*other)].label;
    codes_[Index(device)][Index(action)] = {code};
    return {};
}

void Bindings::ResetDefaults() {
    for (Device d : {Device::Keyboard, Device::Pad})
        for (std::size_t a = 0; a < kActionCount; ++a) codes_[Index(d)][a] = Defaults(d)[a];
}

bool Bindings::IsDefault(Device device, Action action) const {
    // Lists are compared whole: Left cut down to {A} no longer equals the default {LEFT, A}.
    return Codes(device, action) == Defaults(device)[Index(action)];
}

void Bindings::Load(const SettingStore& store) {
    ResetDefaults();
    for (Device d : {Device::Keyboard, Device::Pad}) {
        auto& table = codes_[Index(d)];
        for (const ActionInfo& i : Actions()) {
            const std::string key = StoreKey(d, i.action);
            if (!store.HasKey(key)) continue;
            // The fallback -1 fails ValidCode, so the default list stays.
            const int code = store.GetInt(key, -1);
            if (ValidCode(d, code)) table[Index(i.action)] = {code};
        }
        // A hand-edited store can give two actions one key; then neither is trusted.
        std::vector<int> all;
        // Defaults count too: with only Left stored, as J, it meets Attack1's default J, and the
        // whole keyboard table goes back to defaults while the pad's is kept.
        for (const auto& codes : table) all.insert(all.end(), codes.begin(), codes.end());
        std::sort(all.begin(), all.end());
        if (std::adjacent_find(all.begin(), all.end()) != all.end()) table = Defaults(d);
    }
}

void Bindings::Save(SettingStore& store) const {
    for (Device d : {Device::Keyboard, Device::Pad})
        for (const ActionInfo& i : Actions()) {
            const std::string key = StoreKey(d, i.action);
            // A default may hold two codes but the store takes one int, so a default is saved as
            // no key, which Load reads as unchanged. A list that is not the default comes from
            // Bind or Load and has one code, so front() loses nothing.
            if (IsDefault(d, i.action) || Codes(d, i.action).empty())
                store.DeleteKey(key);
            else
                store.SetInt(key, Codes(d, i.action).front());
        }
}

void Bindings::StartCapture(Device device, Action action) {
    capture_ = Capture{device, action};
    captureResult_.reset();
}

bool Bindings::Offer(Device device, int code) {
    if (!Capturing(device)) return false;
    const Action action = capture_->action;
    // The capture ends before the code is tried, so after a refused code StartCapture must be
    // called again.
    capture_.reset();
    // Backspace is reserved for cancelling, so a capture cannot bind it, although Bind would
    // accept it.
    if (device == Device::Keyboard && code == SDL_SCANCODE_BACKSPACE) {
        captureResult_ = "Cancelled";
        return true;
    }
    captureResult_ = Bind(device, action, code);
    return true;
}

// Emptying it hands each outcome out once. No value means nothing has finished; an empty string
// means the binding worked.
std::optional<std::string> Bindings::TakeCaptureResult() { return std::exchange(captureResult_, std::nullopt); }

}  // namespace eng
