/*
 * Flies a fist forward and tests for a hit after each frame's move, at the new position. The first
 * test that finds a target other than the caster deals the damage and sets `attack`, which stops
 * Update from testing again. The fist itself flies on until it is removed.
 */
#include "game/enemies/火拳.h"

#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Entity.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/MessageTable.h"
#include "engine/scene/World.h"
#include "game/presentation/AudioCenter.h"
#include "game/world/DataBase.h"
#include "game/world/DataCenter.h"

BRAWL_COMPONENT(火拳);

void 火拳::Update() {
    Base::Update();
    transform().SetPosition(transform().Position() + Direction * (kSpeed * world().Time().deltaTime));
    if (!attack) 火拳开始();
}

void 火拳::火拳开始() {
    DataCenter* dc = DataBase::DC.Get();
    if (!dc) return;
    const std::vector<eng::Entity*> inReach = dc->GetNearestEnemies(transform().Position(), NormAttackRange);
    // Without a caster nobody is hit and `attack` stays false, so Update tests again next frame.
    if (!self) return;
    std::vector<eng::Ref<eng::Entity>> targets(inReach.begin(), inReach.end());
    for (const eng::Ref<eng::Entity>& ref : targets) {
        eng::Entity* target = ref.Get();
        if (!target || ref == self) continue;
        const eng::Vec3 at = transform().Position();
        dc->SpawnFx("拳头火", at, kFxLife);
        dc->SpawnFx("血渍", at, kFxLife);
        if (Base* b = target->Get<Base>()) b->GetAttack(kDamage, &entity());
        if (::AudioCenter* audio = DataBase::AudioCenter()) audio->PlaySound(kHitSound);
        // Set inside the loop, so finding the caster alone doesn't spend the fist, while the
        // remaining targets are still hit.
        attack = true;
    }
}

void 火拳::火拳结束() { world().Destroy(&entity()); }

void 火拳::Fields(eng::FieldTable& t) {
    Base::Fields(t);
    t.Add("self", self);
}

void 火拳::Messages(eng::MessageTable& t) {
    Base::Messages(t);
    t.On("火拳开始", &火拳::火拳开始);
    t.On("火拳结束", &火拳::火拳结束);
}
