/*
 * Runs the slam of a ball as one routine of timed stages, from the first wave through the teleport
 * and the dive to the second wave. Start checks the fighter and the effect names up front; Attack
 * then starts beginattack. The routine clears the ball's iscd and the fighter's isstop only at its
 * very end, and raising them is left to the code that calls Attack.
 */
#include "game/enemies/basktballer.h"

#include <stdexcept>
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Entity.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "game/enemies/传送.h"
#include "game/enemies/波.h"
#include "game/enemies/篮球.h"
#include "game/fighters/Base.h"
#include "game/player/Player.h"
#include "game/presentation/AudioCenter.h"
#include "game/world/DataBase.h"
#include "game/world/DataCenter.h"

BRAWL_COMPONENT(basktballer);

namespace {
void Play(const char* key) {
    if (::AudioCenter* audio = DataBase::AudioCenter()) audio->PlaySound(key);
}

// The shooter is set before Boom, so the wave knows whose it is when it goes off. No entity, or
// one without a 波, is ignored.
void Fire(eng::Entity* wave, eng::Entity* shooter) {
    if (!wave) return;
    if (波* w = wave->Get<波>()) {
        w->shooter = shooter;
        w->Boom();
    }
}
}  // namespace

void basktballer::Start() {
    const std::string who = "basktballer on \"" + entity().Name() + "\": ";
    if (!entity().Get<Base>()) throw std::runtime_error(who + "the entity has no fighter (Base)");
    // Without a DC the effect names go unchecked; beginattack then leaves out the first wave and
    // the teleport flash.
    if (!DataBase::DC) return;
    const DataBase::FxCatalogue& fx = DataBase::AllFx();
    for (const char* name : {"八卦", "传送", "砸击"})
        if (!fx.count(name)) throw std::runtime_error(who + "the effect catalogue lacks \"" + name + "\"");
}

void basktballer::Attack(eng::Entity* bask) { StartRoutine(beginattack(bask)); }

// The ball is held by reference because it may be destroyed during the waits, so it is looked up
// again before being freed.
eng::Routine basktballer::beginattack(eng::Ref<eng::Entity> bask) {
    eng::Entity* ball = bask.Get();
    if (!ball) co_return;
    // Saved before any tween moves the ball, as the teleport and both falls start from it: a ball
    // at y 9 sends both down to y 2.
    const eng::Vec3 p = ball->transform().Position();
    Play(kCastSound);
    DataCenter* dc = DataBase::DC.Get();

    // The first wave goes off where the thrower stood before it teleports.
    if (dc) Fire(dc->SpawnFx("八卦", transform().Position(), kFxLife), &entity());

    transform().SetPosition(p);
    Play(kTeleportSound);
    if (dc) {
        if (eng::Entity* flash = dc->SpawnFx("传送", transform().Position(), kFxLife))
            if (传送* t = flash->Get<传送>()) t->翻转 = true;
    }

    const ::Player* player = DataBase::Player();
    const float playerZ = player ? player->transform().Position().z : 0;
    // Only the thrower's fall is awaited. It takes 0.1 s against the ball's 0.2 s, so the landing
    // comes while the ball is still on its way down.
    eng::tween::Move(*ball, {p.x, p.y - kDrop, p.z}, kBallDrop);
    const eng::Tween dive = eng::tween::Move(entity(), {p.x, p.y - kDrop, p.z + playerZ}, kDive);
    co_await eng::Done(dive);

    Play(kImpactSound);
    eng::Ref<eng::Entity> smash;
    const auto& fx = DataBase::AllFx();
    if (auto it = fx.find("砸击"); it != fx.end() && it->second) {
        smash = world().Instantiate(*it->second);
        // Where it will go off, rather than at the origin until then.
        smash->transform().SetPosition(transform().Position() + kImpactOffset);
    }
    co_await eng::Seconds(kImpactDelay);

    if (eng::Entity* s = smash.Get()) {
        // Placed again because the thrower may have moved during the delay, and the wave must go
        // off where he is now.
        s->transform().SetPosition(transform().Position() + kImpactOffset);
        Fire(s, &entity());
    }
    co_await eng::Seconds(kRecover);

    // If the ball is gone by now, the thrower is still released below.
    if (eng::Entity* b = bask.Get())
        if (篮球* ballPlay = b->Get<篮球>()) ballPlay->iscd = false;
    if (Base* f = entity().Get<Base>()) f->isstop = false;
}
