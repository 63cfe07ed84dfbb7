/*
 * Moves a zone along a straight line while a routine deals its damage in pulses. The two run
 * apart: FixedUpdate keeps drifting after the hits are spent, and each pulse searches around
 * wherever the zone has got to.
 */
#include "game/enemies/持续伤害.h"

#include <utility>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Entity.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/World.h"
#include "game/fighters/Base.h"
#include "game/world/DataBase.h"
#include "game/world/DataCenter.h"

BRAWL_COMPONENT(持续伤害);

// Must come before the pulses run out: once Pulse has ended, raising AttackTimes doesn't start it
// again.
void 持续伤害::Init(float damage, int attackTimes, float attackPriod, float range_, std::string attackTag,
                   eng::Vec2 direction, float speed) {
    Damage = damage;
    AttackTimes = attackTimes;
    AttackPriod = attackPriod;
    range = range_;
    AttackTag = std::move(attackTag);
    Direction = direction;
    Speed = speed;
}

void 持续伤害::Start() { StartRoutine(Pulse()); }

void 持续伤害::FixedUpdate() {
    const float dt = world().Time().deltaTime;
    // Direction is not normalised, so its length scales the drift: (2, 0) at Speed 3 covers 6
    // units per second.
    transform().SetPosition(transform().Position() + eng::Vec3{Direction.x * dt * Speed, Direction.y * dt * Speed, 0});
}

eng::Routine 持续伤害::Pulse() {
    // The count may end below zero: with 1 hit left and 3 tagged fighters in range, all 3 are hit
    // and it stops at -2.
    while (AttackTimes > 0) {
        if (DataCenter* dc = DataBase::DC.Get()) {
            // Every fighter found in one pulse is hit, even past the last hit left.
            std::vector<eng::Ref<eng::Entity>> found;
            for (eng::Entity* e : dc->GetNearestEnemiesRange(transform().Position(), range)) found.emplace_back(e);
            for (const eng::Ref<eng::Entity>& ref : found) {
                eng::Entity* e = ref.Get();
                if (!e || AttackTag.empty() || !e->CompareTag(AttackTag)) continue;
                if (Base* b = e->Get<Base>()) {
                    b->GetAttack(Damage, nullptr);
                    --AttackTimes;
                }
            }
        }
        co_await eng::Seconds(AttackPriod);
    }
}

void 持续伤害::Fields(eng::FieldTable& t) {
    t.Add("Damage", Damage);
    t.Add("AttackTimes", AttackTimes);
    t.Add("AttackPriod", AttackPriod);
    t.Add("range", range);
    t.Add("AttackTag", AttackTag);
    t.Add("Direction", Direction);
    t.Add("Speed", Speed);
}
