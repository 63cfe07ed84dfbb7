#include "game/player/ShieldControl.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "engine/scene/Entity.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/MessageTable.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "game/player/Player.h"

BRAWL_COMPONENT(ShieldControl);

::Player* ShieldControl::UnlockedPlayer() {
    ::Player* p = Player::instance.Get();
    if (!p || static_cast<int>(p->SKill.size()) <= kShieldSkill || p->SKill[kShieldSkill] <= 0) return nullptr;
    return p;
}

void ShieldControl::Start() {
    eng::Entity* b = button.Get();
    auto* widget = b ? b->Get<eng::Button>() : nullptr;
    if (!widget) return;
    widget->OnClick().Add([self = eng::Ref<ShieldControl>(this)] {
        if (self) self->Toggle();
    });
}

void ShieldControl::Update() {
    // A paused or finished game (time scale 0) takes no commands, and the
    // button gives way to the screens shown then.
    ::Player* player = world().TimeScale() > 0 ? UnlockedPlayer() : nullptr;
    if (eng::Entity* b = button.Get(); b && b->ActiveSelf() != (player != nullptr)) b->SetActive(player != nullptr);
    // Read once per frame, so a press toggles once however many fixed steps
    // the frame runs.
    if (player && world().Inputs().GetKeyDown(eng::Key::I)) player->Isgod();
}

void ShieldControl::Toggle() {
    if (world().TimeScale() <= 0) return;
    if (::Player* player = UnlockedPlayer()) player->Isgod();
}

void ShieldControl::Fields(eng::FieldTable& t) { t.Add("button", button); }

void ShieldControl::Messages(eng::MessageTable& t) { t.On("Toggle", &ShieldControl::Toggle); }
