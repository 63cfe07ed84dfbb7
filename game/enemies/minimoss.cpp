#include "game/enemies/minimoss.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Entity.h"
#include "engine/scene/MessageTable.h"
#include "engine/scene/World.h"
#include "game/enemies/Skill.h"
#include "game/fighters/Base.h"
#include "game/player/Player.h"
#include "game/world/DataBase.h"

BRAWL_COMPONENT(minimoss);

void minimoss::Start() { fighter_ = entity().Get<Base>(); }

void minimoss::Messages(eng::MessageTable& t) { t.On("Attack", &minimoss::Attack); }

void minimoss::Attack() {
    if (auto* skill = entity().Get<Skill>()) skill->Fir();
}

void minimoss::FixedUpdate() {
    Base* f = fighter_.Get();
    ::Player* player = DataBase::Player();
    if (!f || !player) return;
    if (!f->BrainBegin || f->isstop || f->Sky() || f->Seal() || player->FlyState) return;

    const eng::Vec3 me = transform().Position();
    const eng::Vec3 target = player->transform().Position();
    f->Direction = target.x - me.x < 0 ? eng::Vec3{-1, 0, 0} : eng::Vec3{1, 0, 0};
    if (f->IsAttack) return;

    if (std::abs(me.y - target.y) < kLevel) {
        f->IsAttack = true;
        StartRoutine(AttackCd());
        if (auto* anim = entity().Get<eng::Animator>()) anim->Play("Attack1");
        return;
    }

    const eng::Vec3 to = target + kKeepOff - me;
    const float sqr = to.SqrMagnitude();
    if (sqr < kArrived * kArrived) return;
    transform().SetPosition(me + to * (kSpeed * world().Time().deltaTime / std::sqrt(sqr)));
}

eng::Routine minimoss::AttackCd() {
    co_await eng::Seconds(kAttackCd);
    Base* f = fighter_.Get();
    if (!f) co_return;
    f->IsAttack = false;
    // A hurt, flying or dying enemy keeps its clip: cutting a hurt clip short
    // loses the StartBrain at its end, and cutting "Die" short loses the Die
    // that removes the enemy and hands the player its skill.
    if (f->GetHurt || f->health <= 0) co_return;
    if (auto* anim = entity().Get<eng::Animator>()) anim->Play("idle");
}
