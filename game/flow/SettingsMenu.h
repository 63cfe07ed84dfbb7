#pragma once
// The settings screen: sound volumes, fullscreen, hit pause, rumble, the
// touch controls and the key and pad bindings of every action. Each widget
// writes its own setting-store key (SettingKeys, Bindings) as it changes, so
// a change applies at once; the store is saved when the screen closes.
// A binding button waits for the next key or pad button; one already in use
// is refused with a line saying by what.
//
// Scene fields: the widgets (sliders with a SliderControl, toggles), the
// entity that holds the binding rows, the row template (a root with children
// Caption, Key and Pad, each with a Text; Key and Pad with a Button), and the
// message Text.

#include <string>
#include <vector>

#include "engine/input/Bindings.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Ref.h"

namespace eng {
class Entity;
class Slider;
class Toggle;
}  // namespace eng

class SettingsMenu : public eng::Behaviour {
public:
    /// Seconds a binding button waits for a press before it gives up.
    static constexpr float kCaptureSeconds = 5;

    eng::Ref<eng::Entity> musicVolume, effectsVolume, touchSize, touchOpacity;  ///< sliders
    eng::Ref<eng::Entity> fullscreen, hitPause, rumble, touchShow, touchLeftHanded;  ///< toggles
    eng::Ref<eng::Entity> bindingList;  ///< holds a row per action
    eng::TemplateRef bindingRow = nullptr;
    eng::Ref<eng::Entity> message;      ///< a Text

    /// Every action of keyboard and pad back to its default keys.
    void ResetBindings();
    /// Waits for the next press on `device` to bind `action`.
    void Capture(eng::Device device, eng::Action action);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Fields(eng::FieldTable& t) override;
    void Messages(eng::MessageTable& t) override;

private:
    struct Row {
        eng::Action action;
        eng::Ref<eng::Entity> key, pad;
    };
    void BuildRows();
    /// Shows every stored value in the widgets, telling no one.
    void Refresh();
    void ShowBindings();
    void Say(const std::string& text);

    std::vector<Row> rows_;
    bool started_ = false;
    float captureLeft_ = 0;  ///< real seconds the capture still waits
};
