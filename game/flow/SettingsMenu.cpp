/*
 * Connects the settings widgets to the setting store and runs the rebinding of controls. Start
 * hooks up the listeners, builds the binding rows and then fills everything from the store through
 * Refresh, which later openings repeat. A rebinding goes from a row's button to Capture, which
 * starts the wait in the input's Bindings; Update counts that wait down and picks up its result.
 * Bindings holds the capture state, and ShowBindings redraws the rows from it.
 */
#include "game/flow/SettingsMenu.h"

#include <tuple>

#include "engine/audio/Audio.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "engine/scene/Entity.h"
#include "engine/scene/MessageTable.h"
#include "engine/scene/World.h"
#include "engine/store/SettingStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/flow/SettingKeys.h"
#include "game/presentation/HitFeel.h"

BRAWL_COMPONENT(SettingsMenu);

namespace {

constexpr float kRowHeight = 40;  ///< reference pixels between binding rows

eng::Slider* SliderOf(const eng::Ref<eng::Entity>& e) { return e ? e->Get<eng::Slider>() : nullptr; }
eng::Toggle* ToggleOf(const eng::Ref<eng::Entity>& e) { return e ? e->Get<eng::Toggle>() : nullptr; }

// Searches direct children only and gives the first match or null; SetText and BuildRows both
// accept the null.
eng::Entity* Child(eng::Entity* e, std::string_view name) {
    for (eng::Entity* c : e->transform().Children())
        if (c->Name() == name) return c;
    return nullptr;
}

void SetText(eng::Entity* e, const std::string& text) {
    if (eng::Text* t = e ? e->Get<eng::Text>() : nullptr) t->text = text;
}

// "Arrow keys" reads better than two names for the movement keys' pairs.
std::string CodesText(const eng::Bindings& b, eng::Device d, eng::Action a) {
    const auto& codes = b.Codes(d, a);
    if (codes.empty()) return "-";
    std::string out;
    // The separator goes in front of each name but the first, so two codes read as "A / B".
    for (int c : codes) out += (out.empty() ? "" : " / ") + eng::Bindings::CodeName(d, c);
    return out;
}

}  // namespace

void SettingsMenu::Fields(eng::FieldTable& t) {
    t.Add("musicVolume", musicVolume);
    t.Add("effectsVolume", effectsVolume);
    t.Add("touchSize", touchSize);
    t.Add("touchOpacity", touchOpacity);
    t.Add("fullscreen", fullscreen);
    t.Add("hitPause", hitPause);
    t.Add("rumble", rumble);
    t.Add("touchShow", touchShow);
    t.Add("touchLeftHanded", touchLeftHanded);
    t.Add("bindingList", bindingList);
    t.Add("bindingRow", bindingRow);
    t.Add("message", message);
}

void SettingsMenu::Messages(eng::MessageTable& t) { t.On("ResetBindings", &SettingsMenu::ResetBindings); }

void SettingsMenu::Start() {
    // The volumes go through the store, where the sound service takes them from.
    for (auto [e, key] : {std::pair{musicVolume, eng::Audio::kMusicVolumeKey}, std::pair{effectsVolume, eng::Audio::kEffectsVolumeKey}})
        if (eng::Slider* s = SliderOf(e))
            s->OnValueChanged().Add([this, key = key](float v) {
                // Stored first, because LoadBusVolumes reads the volumes back from the store.
                world().Settings().SetFloat(key, v);
                eng::Audio::Current().LoadBusVolumes(world().Settings());
            });
    for (auto [e, key] : {std::pair{touchSize, SettingKeys::kTouchSize}, std::pair{touchOpacity, SettingKeys::kTouchOpacity}})
        if (eng::Slider* s = SliderOf(e)) s->OnValueChanged().Add([this, key = key](float v) { world().Settings().SetFloat(key, v); });
    for (auto [e, key] : {std::pair{fullscreen, SettingKeys::kFullscreen}, std::pair{hitPause, HitFeel::kHitPauseKey},
                          std::pair{touchShow, SettingKeys::kTouchShow}, std::pair{touchLeftHanded, SettingKeys::kTouchLeftHanded}})
        if (eng::Toggle* t = ToggleOf(e)) t->OnValueChanged().Add([this, key = key](bool on) { world().Settings().SetInt(key, on ? 1 : 0); });
    if (eng::Toggle* t = ToggleOf(rumble))
        t->OnValueChanged().Add([this](bool on) {
            world().Settings().SetInt(SettingKeys::kRumble, on ? 1 : 0);
            if (on) world().Inputs().Rumble(0.5f, 0.25f);  // so the player feels what was switched on
        });
    // The rows must exist before Refresh, whose ShowBindings fills in their key texts.
    BuildRows();
    started_ = true;
    Refresh();
}

void SettingsMenu::BuildRows() {
    eng::Entity* list = bindingList.Get();
    // Without a list or a row template rows_ stays empty, and ShowBindings has nothing to draw.
    if (!list || !bindingRow) return;
    for (const eng::Bindings::ActionInfo& info : eng::Bindings::Actions()) {
        eng::Entity* row = world().Instantiate(*bindingRow, list);
        row->SetName(std::string("Binding.") + info.name);
        // rows_ grows at the end of each pass, so its size is this row's index: the offsets run 0,
        // 40, 80 and so on.
        if (auto* rt = row->Get<eng::RectTransform>()) rt->anchoredPosition.y = kRowHeight * static_cast<float>(rows_.size());
        SetText(Child(row, "Caption"), info.label);
        Row r{info.action, Child(row, "Key"), Child(row, "Pad")};
        for (auto [e, device, prefix] : {std::tuple{r.key.Get(), eng::Device::Keyboard, "Key."},
                                         std::tuple{r.pad.Get(), eng::Device::Pad, "Pad."}}) {
            if (!e) continue;
            e->SetName(prefix + std::string(info.name));  // unique, so a script can click it
            // The handler copies device and action, since a click comes after these loop variables
            // are gone.
            if (auto* b = e->Get<eng::Button>())
                b->OnClick().Add([this, device = device, action = info.action] { Capture(device, action); });
        }
        rows_.push_back(r);
    }
}

void SettingsMenu::OnEnable() {
    // An enable before Start has no rows to show yet, and Start ends with its own Refresh.
    if (started_) Refresh();
    Say("");
}

void SettingsMenu::OnDisable() {
    // A capture left running could take a press meant for the next screen as a binding.
    world().Inputs().Binds().CancelCapture();
    world().Settings().Save();
}

void SettingsMenu::Refresh() {
    const eng::SettingStore& store = world().Settings();
    // Without telling the listeners: showing a value is not changing it.
    auto slider = [&](const eng::Ref<eng::Entity>& e, const char* key, float fallback) {
        if (eng::Slider* s = SliderOf(e)) s->SetValueWithoutNotify(store.GetFloat(key, fallback));
    };
    // A key absent from the store shows its fallback, here 1; displaying it writes nothing back.
    slider(musicVolume, eng::Audio::kMusicVolumeKey, 1);
    slider(effectsVolume, eng::Audio::kEffectsVolumeKey, 1);
    slider(touchSize, SettingKeys::kTouchSize, 1);
    slider(touchOpacity, SettingKeys::kTouchOpacity, 1);
    auto toggle = [&](const eng::Ref<eng::Entity>& e, const char* key, int fallback) {
        if (eng::Toggle* t = ToggleOf(e)) t->SetIsOnWithoutNotify(store.GetInt(key, fallback) != 0);
    };
    toggle(fullscreen, SettingKeys::kFullscreen, 0);
    toggle(hitPause, HitFeel::kHitPauseKey, 1);
    toggle(rumble, SettingKeys::kRumble, 1);
    toggle(touchShow, SettingKeys::kTouchShow, 0);
    toggle(touchLeftHanded, SettingKeys::kTouchLeftHanded, 0);
    ShowBindings();
}

void SettingsMenu::ShowBindings() {
    const eng::Bindings& b = world().Inputs().Binds();
    for (const Row& r : rows_) {
        // Both the device and the action must match; the action alone would mark the key and the
        // pad cell of the row together.
        const bool waitsKey = b.Capturing(eng::Device::Keyboard) && b.CaptureAction() == r.action;
        const bool waitsPad = b.Capturing(eng::Device::Pad) && b.CaptureAction() == r.action;
        SetText(r.key.Get(), waitsKey ? "press a key" : CodesText(b, eng::Device::Keyboard, r.action));
        SetText(r.pad.Get(), waitsPad ? "press a button" : CodesText(b, eng::Device::Pad, r.action));
    }
}

void SettingsMenu::Say(const std::string& text) { SetText(message.Get(), text); }

void SettingsMenu::Capture(eng::Device device, eng::Action action) {
    world().Inputs().Binds().StartCapture(device, action);
    // Each call starts the full wait again, even if another capture had used up part of it.
    captureLeft_ = kCaptureSeconds;
    // The action's number serves as the index into Actions(), so that list must stay in the order
    // of the enum.
    const std::string label = eng::Bindings::Actions()[static_cast<std::size_t>(action)].label;
    Say(device == eng::Device::Keyboard ? "Press a key for " + label + " (Backspace cancels)"
                                        : "Press a pad button for " + label);
    ShowBindings();
}

void SettingsMenu::ResetBindings() {
    eng::Bindings& b = world().Inputs().Binds();
    // Dropped before the reset, so that a press still being waited for cannot alter the fresh
    // defaults.
    b.CancelCapture();
    b.ResetDefaults();
    b.Save(world().Settings());
    ShowBindings();
    Say("Controls reset to their defaults");
}

void SettingsMenu::Update() {
    eng::Bindings& b = world().Inputs().Binds();
    if (b.Capturing()) {
        // Unscaled time makes these real seconds, so the wait also runs out while game time is
        // slowed or stopped.
        captureLeft_ -= world().Time().unscaledDeltaTime;
        if (captureLeft_ <= 0) {
            b.CancelCapture();
            Say("No key pressed: the binding is kept");
            ShowBindings();
        }
    }
    if (const auto result = b.TakeCaptureResult()) {
        // An empty result is saved and clears the message; any other text is shown to the player
        // as it stands, and nothing is saved.
        if (result->empty()) {
            b.Save(world().Settings());
            Say("");
        } else {
            Say(*result);
        }
        // The cell still shows its "press" prompt from Capture, so it needs redrawing whichever
        // way the capture ended.
        ShowBindings();
    }
}
