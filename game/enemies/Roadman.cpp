#include "game/enemies/Roadman.h"

#include "engine/anim/Animator.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Entity.h"
#include "engine/scene/MessageTable.h"
#include "engine/scene/World.h"
#include "game/player/Player.h"
#include "game/presentation/AudioCenter.h"
#include "game/presentation/HitFeel.h"
#include "game/world/DataBase.h"
#include "game/world/DataCenter.h"

BRAWL_COMPONENT(Roadman);

void Roadman::MyStart() {
    DataBase::AllEnemy().push_back(&entity());
    if (auto* anim = entity().Get<eng::Animator>()) anim->Play("sit2");
    skypos = transform().Position();
    StartRoutine(释放());
}

void Roadman::MyFixedUpdate() {
    // Asking for "sit2" every step would cut "hurtfly" short, and pinning it
    // to the seat would hold it in the air: a beaten man would never land.
    if (Beaten() || Sky()) return;
    if (auto* anim = entity().Get<eng::Animator>()) anim->Play("sit2");
    transform().SetPosition(skypos + eng::Vec3{0, t, 0});
    t += static_cast<float>(addnum) * kBob;
    if (t > kBobLimit)
        addnum = -1;
    else if (t < -kBobLimit)
        addnum = 1;
}

eng::Routine Roadman::释放() {
    for (;;) {
        // Each aura lasts one pass, so one shows at a time.
        if (DataCenter* dc = DataBase::DC.Get()) {
            if (eng::Entity* aura = dc->SpawnFx("无敌", transform().Position() + eng::Vec3{0, 0, kAuraDepth},
                                                kAuraDelay + kAuraPause))
                aura->transform().SetParent(&entity(), true);
        }
        co_await eng::Seconds(kAuraDelay);
        ::Player* player = DataBase::Player();
        if (DataBase::GameBegin && player && !Beaten() &&
            eng::Vec3::Distance(player->transform().Position(), transform().Position()) < kAuraRange)
            player->GetAttack(kAuraDamage, &entity());
        co_await eng::Seconds(kAuraPause);
    }
}

void Roadman::GetAttack(float damage, eng::Entity* attacker) {
    Base::GetAttack(damage, attacker);
    HitFeel::Landed(*this, attacker, damage);
    // Not back at another road man: the two would trade hits for ever.
    if (attacker && attacker != &entity() && !attacker->Get<Roadman>()) {
        if (Base* other = attacker->Get<Base>()) other->GetAttack(kHitBack, &entity());
    }
    if (health <= 0) {
        if (auto* anim = entity().Get<eng::Animator>()) anim->Restart("hurtfly");
    }
}

void Roadman::HurtFly() {
    Launch();
}

void Roadman::Falldown() {
    if (::AudioCenter* audio = DataBase::AudioCenter()) audio->PlaySound(kHitSound, transform().Position());
    Die();
}

void Roadman::Messages(eng::MessageTable& t) {
    Base::Messages(t);
    t.On("HurtFly", &Roadman::HurtFly);
}
