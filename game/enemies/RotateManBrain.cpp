/*
 * Two activities share one fighter, found once in Start. FixedUpdate turns the parent entity,
 * which carries the fighter round with it, while the routine attack() wakes on a timer to test
 * contact with the player and rewrite the fighter's God flag. Neither does anything while fighter_
 * is empty.
 */
#include "game/enemies/RotateManBrain.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Entity.h"
#include "engine/scene/World.h"
#include "game/fighters/Base.h"
#include "game/player/Player.h"
#include "game/presentation/AudioCenter.h"
#include "game/world/DataBase.h"

BRAWL_COMPONENT(RotateManBrain);

void RotateManBrain::Start() {
    fighter_ = entity().Get<Base>();
    if (auto* anim = entity().Get<eng::Animator>()) anim->Play("sit");
    StartRoutine(attack());
}

void RotateManBrain::FixedUpdate() {
    Base* f = fighter_.Get();
    if (!f || f->health <= 0 || f->Seal()) return;
    eng::Entity* axle = transform().Parent();
    if (!axle) return;
    // With a 0.02 s step the turn is 6 degrees, so 357 goes to 363 and is stored as 3.
    eng::Vec3 e = axle->transform().LocalEulerAngles();
    // Kept within one turn so the angle never loses precision over a long stage.
    e.z = std::fmod(e.z + kTurnRate * world().Time().deltaTime, 360.0f);
    axle->transform().SetLocalEulerAngles(e);
}

eng::Routine RotateManBrain::attack() {
    for (;;) {
        Base* f = fighter_.Get();
        ::Player* player = DataBase::Player();
        if (DataBase::GameBegin && f && player) {
            if (eng::Vec3::Distance(player->transform().Position(), transform().Position()) < kContactRange) {
                player->GetAttack(kContactDamage, &entity());
                if (::AudioCenter* audio = DataBase::AudioCenter()) audio->PlaySound(kHitSound);
            }
            // The size is tested first, so a list too short to hold the entry counts as locked and
            // is never indexed.
            const bool unlocked =
                static_cast<int>(player->SKill.size()) > kFireSkill && player->SKill[kFireSkill] > 0;
            // Rewritten on each tick of a running stage, so a value put in God elsewhere lasts
            // only until the next one.
            f->God = !unlocked;
        }
        co_await eng::Seconds(kTick);
    }
}
