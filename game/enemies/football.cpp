#include "game/enemies/football.h"

#include <cmath>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Entity.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "game/enemies/footboy.h"
#include "game/player/Player.h"
#include "game/presentation/AudioCenter.h"
#include "game/world/DataBase.h"
#include "game/world/DataCenter.h"

BRAWL_COMPONENT(football);

namespace {

void Play(const char* key) {
    if (::AudioCenter* audio = DataBase::AudioCenter()) audio->PlaySound(key);
}

}  // namespace

void football::Fields(eng::FieldTable& t) {
    Base::Fields(t);
    t.Add("footballer", footballer);
}

void football::MyStart() {
    DataBase::AllEnemy().push_back(&entity());
    StartRoutine(开始攻击玩家());
}

void football::MyFixedUpdate() {
    bool any = false;
    bool ready = true;
    for (const eng::Ref<eng::Entity>& ref : footballer) {
        eng::Entity* e = ref.Get();
        if (!e) continue;
        any = true;
        const footboy* boy = e->Get<footboy>();
        if (!boy || !boy->isallrepare) ready = false;
    }
    over = !any;
    isallrepare = ready;
}

void football::GetAttack(float damage, eng::Entity* /*attacker*/) {
    Health(health - damage);
    abilitybreak = true;

    eng::Entity* target = nullptr;
    for (const eng::Ref<eng::Entity>& ref : footballer) {
        if ((target = ref.Get())) break;
    }
    if (!target) return;
    aim = target;
    eng::tween::NewSequence(entity())
        .Append(eng::tween::Move(entity(), target->transform().Position(), kReboundTime))
        .AppendInterval(kReboundWait)
        .AppendCallback([this] { FootballerGetattack(); });
}

void football::FootballerGetattack() {
    eng::Entity* e = aim.Get();
    if (!e) return;  // destroyed while the ball was on its way
    Base* b = e->Get<Base>();
    if (!b) return;
    b->GetAttack(kReboundDamage, &entity());
    Play(kHitSound);
}

bool football::MayAttack() const {
    if (!DataBase::GameBegin || !isallrepare || over) return false;
    const ::Player* player = DataBase::Player();
    if (!player) return false;
    const float px = player->transform().Position().x;
    return px < kPlayerXLimit && std::abs(transform().Position().x - px) < kReachX;
}

eng::Routine football::开始攻击玩家() {
    for (;;) {
        if (!MayAttack()) {
            co_await eng::Seconds(kPoll);
            continue;
        }
        if (auto* sprite = entity().Get<eng::Sprite>()) sprite->sortingOrder = kFrontOrder;

        // The spin ends on a whole number of turns; start each one from the
        // equivalent angle below a turn, so every attack spins twice, not
        // only the first.
        eng::Vec3 euler = transform().EulerAngles();
        euler.z = std::fmod(euler.z, 360.0f);
        transform().SetEulerAngles(euler);
        eng::tween::Rotate(entity(), {0, 0, kSpinAngle}, kSpinTime, eng::RotateMode::Beyond360);
        eng::tween::MoveY(entity(), transform().Position().y + kRise, kRiseTime);

        if (const ::Player* player = DataBase::Player()) {
            const auto& fx = DataBase::AllFx();
            auto it = fx.find(kSealFx);
            if (it != fx.end() && it->second) {
                if (eng::Entity* seal = world().Instantiate(*it->second))
                    seal->transform().SetPosition(player->transform().Position());
            }
        }
        Play(kSealSound);

        co_await eng::Seconds(kSealLead);
        // The player may be gone by now (a restart, a test); then there is
        // nowhere to dive and the smash lands where the ball is.
        if (const ::Player* player = DataBase::Player())
            co_await eng::Done(eng::tween::Move(entity(), player->transform().Position(), kDiveTime));
        FootBallAttack();

        co_await eng::Seconds(kRest);
        co_await eng::Seconds(kPoll);
    }
}

void football::FootBallAttack() {
    DataCenter* dc = DataBase::DC.Get();
    if (!dc) return;
    // Held by reference: a blow may kill a victim, and its death handling may
    // take others with it.
    std::vector<eng::Ref<eng::Entity>> victims;
    for (eng::Entity* e : dc->GetNearestEnemies(transform().Position(), kSmashRange)) victims.emplace_back(e);
    for (const eng::Ref<eng::Entity>& ref : victims) {
        eng::Entity* e = ref.Get();
        if (!e || e == &entity()) continue;
        Base* b = e->Get<Base>();
        if (!b) continue;
        b->GetAttack(kSmashDamage, &entity());
        Play(kHitSound);
    }
}
