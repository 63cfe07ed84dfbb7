#pragma once
// The upgrade panel: buys more maximum health, attack power or attack range,
// or no hit reactions, each by watching a rewarded advert, shows the stored
// values and can reset them. Nothing is granted before the host reports the
// advert watched. Values live in the setting store; the player is touched
// only while one is running, so the panel is safe to open at any moment.
//
// The panel stops time while it is open and gives way to a result screen.
//
// Scene fields: maxHPText, attackText, attackRangeText (labels),
// invencibleToggle (toggle).

#include "engine/scene/Behaviour.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Ref.h"

namespace eng {
class SettingStore;
class Text;
class Toggle;
}  // namespace eng

class CheatManager : public eng::Behaviour {
public:
    // Rewards
    static constexpr int kHealthStep = 200;
    static constexpr float kPowerStep = 1;
    static constexpr float kRangeStep = 3;

    eng::Ref<eng::Text> maxHPText;
    eng::Ref<eng::Text> attackText;
    eng::Ref<eng::Text> attackRangeText;
    eng::Ref<eng::Toggle> invencibleToggle;

    // Bound to the panel's controls
    /// Advert AddHealthVideo; watched: stored maximum health +200, the player's health +200.
    void AddHealth();
    /// Advert AddPowerVideo; watched: stored power +1.
    void AddAttack();
    /// Advert AddAttackRangeVideo; watched: stored range +3, at once the player's too.
    void AddAttackRange();
    /// The toggle changed: off switches hit reactions back on at once; on asks
    /// for InvencibleVideo and waits for it. The toggle's own state is read.
    void TurnInvencible(bool value);
    /// Back to the defaults (200, 1, 4.5); the player's health is cut to the new maximum.
    void InitData();

    // Labels
    void UpdateHP();           ///< "200"
    void UpdateAttack();       ///< two decimals: "1.00"
    void UpdateAttackRange();  ///< shortest form: "4.5"

    /// Every opening refreshes the three labels and stops time (BaseUi::HoldForPanel).
    void OnEnable() override;
    /// Closing lets time run again, unless a pause or a finished stage holds it.
    void OnDisable() override;
    /// Closes the panel once a result screen shows, which is then drawn alone.
    void Update() override;
    void Fields(eng::FieldTable& t) override;
    void Messages(eng::MessageTable& t) override;

private:
    // The toggle's bindings pass 1 or 0.
    void TurnInvencibleFromToggle(int value) { TurnInvencible(value != 0); }

    void SetMaxHealth(int value);
    void SetPower(float value);
    void SetAttackRange(float value);
    eng::SettingStore& Store() const;
};
