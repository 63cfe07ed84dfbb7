#pragma once
// The run's figures for the result screens and the report: the time, kills,
// the best combo and the damage taken, and the combo under way (the HUD's
// counter). It sits on the stage's interface; the fighters tell it what
// happens through the static calls, which do nothing in a scene without it.
//
// A combo is the player's blows that land, each within kComboWindow of game
// time of the one before; a blow the player takes ends it.

#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace eng {
class Entity;
}
class Base;

class RunStats : public eng::Behaviour {
public:
    /// The running stage's; every RunStats that wakes takes it over.
    static inline eng::Ref<RunStats> Instance;

    static constexpr float kComboWindow = 1.2f;  ///< seconds of game time between blows of one combo

    // Told by the fighters
    /// A blow from `attacker` landed on `victim`.
    static void HitLanded(const Base& victim, const eng::Entity* attacker);
    /// The player lost `amount` health.
    static void PlayerDamaged(float amount);
    /// `fighter`'s health has just reached 0; enemies count as kills (props do not).
    static void KnockedOut(const Base& fighter);

    // The figures
    int Kills() const { return kills_; }
    int BestCombo() const { return bestCombo_; }
    /// The combo under way: 0 when none is.
    int Combo() const;
    float DamageTaken() const { return damageTaken_; }
    /// Seconds on the game clock (the registry's), 0 without one.
    int Time() const;
    /// One line for a result screen (which shows the clock already): "Kills 12   Best combo 7   Damage taken 340".
    std::string Summary() const;

    void Awake() override;

private:
    int kills_ = 0;
    int bestCombo_ = 0;
    int combo_ = 0;
    double lastHit_ = -1;  ///< game time of the combo's last blow
    float damageTaken_ = 0;
};
