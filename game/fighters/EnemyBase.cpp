/*
 * Gives the street enemy its reactions by joining Base's steps: GetAttack lets TakeHit decide
 * whether the hit counts, then passes ReactToHit what to do on death. Death normally goes through
 * the "Die" clip, which calls Die, so the entity stays until the clip gets there.
 */
#include "game/fighters/EnemyBase.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Entity.h"
#include "engine/scene/MessageTable.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "game/player/Player.h"
#include "game/presentation/AudioCenter.h"
#include "game/world/DataBase.h"
#include "game/world/DataCenter.h"

BRAWL_COMPONENT(EnemyBase);

void EnemyBase::MyStart() { DataBase::AllEnemy().push_back(&entity()); }

void EnemyBase::GetAttack(float damage, eng::Entity* attacker) {
    if (!TakeHit(damage, attacker)) return;
    ReactToHit(damage, [this, attacker] {
        // The name must match exactly, so a kill credited to any other entity gives no reward.
        if (attacker && attacker->Name() == "Player") RewardPlayer();
        if (eng::Animator* anim = entity().Get<eng::Animator>()) anim->Play("Die");
    });
}

void EnemyBase::Falldown() {
    if (::AudioCenter* audio = DataBase::AudioCenter()) audio->PlaySound(kHitSound, transform().Position());
    eng::Animator* anim = entity().Get<eng::Animator>();
    // Landing at exactly 0 counts as dead too: it has already left the
    // fighter list and turned God, so getting up would leave it wandering
    // for ever, unhittable.
    if (health > 0) {
        if (anim) anim->Play("fallground");
    } else if (anim) {
        anim->Play("Die");
    } else {
        // Without an animator no clip can call Die, so it is called directly.
        Die();
    }
}

void EnemyBase::RewardPlayer() {
    ::Player* player = Player::instance.Get();
    if (!player) return;
    player->SetMaxHealth(player->GetMaxHealth() + kRewardMaxHealth);
    player->Power(player->Power() + kRewardPower);
}
