#include "game/presentation/PadRumble.h"
#include "game/enemies/Boss.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Entity.h"
#include "engine/scene/MessageTable.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "game/enemies/BossBrain.h"
#include "game/player/Player.h"
#include "game/presentation/AudioCenter.h"
#include "game/world/DataBase.h"
#include "game/world/DataCenter.h"

BRAWL_COMPONENT(Boss);

namespace {

// The catalogue template `name`, or nullptr.
const eng::Template* Fx(std::string_view name) {
    const auto& fx = DataBase::AllFx();
    auto it = fx.find(name);
    return it == fx.end() ? nullptr : it->second;
}

}  // namespace

void Boss::MyStart() { DataBase::AllEnemy().push_back(&entity()); }

void Boss::GetAttack(float damage, eng::Entity* attacker) {
    // The third hit of a series: the dodge, when it starts, turns God and so
    // blocks this very hit below.
    if (continuitygetattack > kDodgeCount) {
        if (BossBrain* brain = entity().Get<BossBrain>()) brain->闪避();
    }
    if (!TakeHit(damage, attacker)) return;
    ReactToHit(damage, [this] { Explode(); });
}

void Boss::Explode() {
    if (eng::Animator* anim = entity().Get<eng::Animator>()) anim->Play("Die");
    UnlockSkill();
    LeaveLists();
    if (::AudioCenter* audio = DataBase::AudioCenter()) audio->PlaySound(kDeathSound);
    PadRumble::Explosion(world());
    if (const eng::Template* blast = Fx("爆炸")) {
        if (eng::Entity* e = world().Instantiate(*blast)) e->transform().SetPosition(transform().Position());
    }
    // Gone now, not at the end of the frame: no tactic of its may run on.
    entity().SetActive(false);
    world().Destroy(&entity());
}

void Boss::Falldown() {
    if (::AudioCenter* audio = DataBase::AudioCenter()) audio->PlaySound(kHitSound, transform().Position());
    eng::Animator* anim = entity().Get<eng::Animator>();
    if (!anim) return;
    anim->Play(health < 0 ? "Die" : "fallground");
}

