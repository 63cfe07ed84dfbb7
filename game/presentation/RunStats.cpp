/*
 * Keeps the running score of a stage's fights. The static calls reach the RunStats that woke last
 * through Instance and change its counters, and the const readers work out their figures when
 * asked. A combo lapses by comparing clocks in Combo(), so nothing has to tick, and bestCombo_
 * keeps the peak after the combo is gone.
 */
#include "game/presentation/RunStats.h"

#include <algorithm>
#include <cmath>

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Entity.h"
#include "engine/scene/World.h"
#include "game/enemies/Boss.h"
#include "game/enemies/Roadman.h"
#include "game/fighters/EnemyBase.h"
#include "game/player/Player.h"
#include "game/world/DataBase.h"
#include "game/world/DataCenter.h"

BRAWL_COMPONENT(RunStats);

void RunStats::Awake() { Instance = this; }

void RunStats::HitLanded(const Base& victim, const eng::Entity* attacker) {
    RunStats* s = Instance.Get();
    const Player* player = Player::instance.Get();
    if (!s || !player || !attacker || attacker != &player->entity() || &victim == player) return;
    const double now = s->world().Time().time;
    // Combo() must be asked before lastHit_ moves, since it measures the gap from the previous
    // blow: blows at 0, 1.0 and 2.5 s count 1, 2 and 1.
    s->combo_ = s->Combo() > 0 ? s->combo_ + 1 : 1;
    s->lastHit_ = now;
    s->bestCombo_ = std::max(s->bestCombo_, s->combo_);
}

void RunStats::PlayerDamaged(float amount) {
    RunStats* s = Instance.Get();
    // Written as a negation so that NaN is turned away along with zero and negative amounts.
    if (!s || !(amount > 0)) return;
    s->damageTaken_ += amount;
    s->combo_ = 0;
}

void RunStats::KnockedOut(const Base& fighter) {
    RunStats* s = Instance.Get();
    if (!s) return;
    if (fighter.As<EnemyBase>() || fighter.As<Boss>() || fighter.As<Roadman>())
        ++s->kills_;
}

int RunStats::Combo() const {
    if (combo_ <= 0 || world().Time().time - lastHit_ > kComboWindow) return 0;
    return combo_;
}

int RunStats::Time() const {
    const DataCenter* dc = DataBase::DC.Get();
    return dc ? static_cast<int>(dc->Gametime) : 0;
}

std::string RunStats::Summary() const {
    return "Kills " + std::to_string(kills_) + "   Best combo " + std::to_string(bestCombo_) + "   Damage taken " +
           std::to_string(static_cast<int>(std::lround(damageTaken_)));
}
