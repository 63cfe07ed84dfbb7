/*
 * Watches a sculpture reference and answers its loss with one coroutine that lifts the owner,
 * builds a replacement and sets him down again. FixedUpdate starts that coroutine and uses angry
 * as a latch against starting it twice; Beginability releases the latch after the step that stores
 * the replacement, and a filled SandBiuld then holds FixedUpdate back. Start has to run first,
 * since it caches the fighter and the spot for the replacement.
 */
#include "game/enemies/BeachManBrain.h"

#include <stdexcept>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Entity.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "game/enemies/沙雕.h"
#include "game/fighters/Base.h"
#include "game/world/DataBase.h"

BRAWL_COMPONENT(BeachManBrain);

void BeachManBrain::Start() {
    fighter_ = entity().Get<Base>();
    eng::Entity* sculpture = SandBiuld.Get();
    if (!sculpture)
        throw std::runtime_error("BeachManBrain on \"" + entity().Name() + "\": SandBiuld names no sculpture");
    // Read while the sculpture still stands: once it is gone there is nothing left to ask for the
    // spot.
    SandPos = sculpture->transform().Position();
    if (auto* anim = entity().Get<eng::Animator>()) {
        anim->SetBool("idle", false);
        anim->Play("sit");
    }
}

void BeachManBrain::FixedUpdate() {
    Base* f = fighter_.Get();
    if (!SandBiuld && !angry) {
        if (auto* anim = entity().Get<eng::Animator>()) anim->SetSpeed(0);
        if (f) f->ImmuneGetattack = true;
        StartRoutine(Beginability());
        angry = true;
    }
    if (f && f->health < 0 && !die) f->Die();
}

eng::Routine BeachManBrain::Beginability() {
    co_await eng::Seconds(kFreeze);

    eng::Animator* anim = entity().Get<eng::Animator>();
    // A beach man hit down to exactly 0 plays "Die", whose end removes him
    // and hands the player the seal: his anger leaves that clip playing and
    // only unfreezes it at the end.
    auto play = [this, anim](const char* state) {
        const Base* f = fighter_.Get();
        if (anim && !(f && f->health <= 0)) anim->Play(state);
    };
    play("angry");
    // Kept so the sink ends at the height he started from: from y 1 he rises to 3 and returns to
    // 1.
    const float y = transform().Position().y;
    // Started here but awaited only below, so the sculpture rebuilds during the rise.
    eng::Tween rise = eng::tween::MoveY(entity(), y + kRise, kRiseTime);
    const auto& fx = DataBase::AllFx();
    if (auto it = fx.find("沙雕"); it != fx.end() && it->second) {
        eng::Entity* rebuilt = world().Instantiate(*it->second);
        rebuilt->transform().SetPosition(SandPos);
        SandBiuld = rebuilt;
        if (auto* sand = rebuilt->Get<沙雕>()) {
            sand->backrun = true;
            sand->IsDestroy = false;
            sand->speed = kRebuildSpeed;
            sand->Play();
        }
    }
    angry = false;
    co_await eng::Done(rise);

    play("idle");
    co_await eng::Done(eng::tween::MoveY(entity(), y, kSinkTime));

    play("sit");
    if (anim) anim->SetSpeed(1);
    // Looked up again, as the new sculpture may have gone during the 4 s of rising and sinking.
    if (auto* sand = SandBiuld.Get() ? SandBiuld->Get<沙雕>() : nullptr) {
        sand->backrun = false;
        sand->IsDestroy = true;
        sand->speed = kRebuildSpeed;
    }
    if (Base* f = fighter_.Get()) f->ImmuneGetattack = false;
}

void BeachManBrain::Fields(eng::FieldTable& t) {
    t.Add("SandBiuld", SandBiuld);
    t.Add("SandPos", SandPos);
    t.Add("angry", angry);
}
