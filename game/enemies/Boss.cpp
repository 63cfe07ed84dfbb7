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


void RemoveFrom(DataBase::EntityList& list, const eng::Entity* e) {
    std::erase_if(list, [e](const eng::Ref<eng::Entity>& r) { return r == e; });
}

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
    if (::Player* player = DataBase::Player()) {
        if (haveskill >= 0 && haveskill < static_cast<int>(player->SKill.size()))
            player->SKill[static_cast<size_t>(haveskill)] = 1;
    }
    RemoveFrom(DataBase::AllEnemy(), &entity());
    RemoveFrom(DataBase::CanInteractive(), &entity());
    if (DataCenter* dc = DataBase::DC.Get()) RemoveFrom(dc->Players, &entity());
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

void Boss::HurtFly() {
    Launch();
}

void Boss::StartBrain() {
    if (continuitygetattack != 1) return;
    GetHurt = false;
    if (eng::Animator* anim = entity().Get<eng::Animator>()) {
        anim->Play("idle");
        anim->SetBool("idle", true);
    }
    isstop = false;
}

void Boss::Messages(eng::MessageTable& t) {
    Base::Messages(t);
    t.On("StartBrain", &Boss::StartBrain);
    t.On("HurtFly", &Boss::HurtFly);
}

