#pragma once
// The shield control: once the player has unlocked skill 12, the key I (fed
// by the keyboard, the gamepad and the touch controls) and the on-screen
// button toggle the player's invulnerability (Player::Isgod). The button is
// shown only while the skill is unlocked and the game runs (not paused, not
// over). Sits on an always-active UI entity, so it is there before the
// player arrives and after it dies.
//
// Scene fields: "button" (the "ShieldButton" entity, optional).

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace eng {
class Entity;
}
class Player;

class ShieldControl : public eng::Behaviour {
public:
    static constexpr int kShieldSkill = 12;  ///< the player's SKill entry that unlocks it

    eng::Ref<eng::Entity> button;  ///< shown while unlocked; a click toggles the shield

    /// Listens to the button's clicks.
    void Start() override;
    /// Shows or hides the button, and toggles the shield on a press of I.
    void Update() override;
    void Fields(eng::FieldTable& t) override;
    void Messages(eng::MessageTable& t) override;  ///< "Toggle"

    /// Toggles the shield if the running player has unlocked it.
    void Toggle();
    /// The running player, when it has unlocked the shield; else nullptr.
    static ::Player* UnlockedPlayer();
};
