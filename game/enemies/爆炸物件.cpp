/*
 * Makes an object that is listed among the enemies, takes damage from its own falls and explodes
 * when it dies. Falldown leads into Die once health is gone, and Die hurts the fighters around it
 * before removing the object.
 */
#include "game/presentation/PadRumble.h"
#include "game/enemies/爆炸物件.h"

#include <iostream>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Entity.h"
#include "engine/scene/World.h"
#include "game/presentation/AudioCenter.h"
#include "game/world/DataBase.h"
#include "game/world/DataCenter.h"

BRAWL_COMPONENT(爆炸物件);

void 爆炸物件::MyStart() {
    Base::MyStart();
    DataBase::AllEnemy().push_back(&entity());
}

void 爆炸物件::Falldown() {
    Base::Falldown();
    GetAttack(kFallDamage, &entity());
    if (health <= 0) Die();
}

void 爆炸物件::Die() {
    std::clog << "死了" << std::endl;
    Base::Die();
    if (::AudioCenter* audio = DataBase::AudioCenter()) audio->PlaySound(kBlastSound);
    // Taken once, so the effect and the search share one centre.
    const eng::Vec3 at = transform().Position();
    if (DataCenter* dc = DataBase::DC.Get()) {
        dc->SpawnFx("爆炸", at, kBlastFxLife);
        PadRumble::Explosion(world());
        std::vector<eng::Ref<eng::Entity>> caught;
        for (eng::Entity* e : dc->GetNearestEnemiesRange(at, kBlastRange)) caught.emplace_back(e);
        for (const eng::Ref<eng::Entity>& ref : caught) {
            eng::Entity* e = ref.Get();
            if (!e || e == &entity()) continue;
            if (Base* b = e->Get<Base>()) b->GetAttack(kBlastDamage, &entity());
        }
    }
    // Comes last, after the blows that name this entity as attacker, and runs even without a
    // DataCenter.
    world().Destroy(&entity());
}
