/*
 * Keeps a fighter's health, airborne state, facing and hit counters in step, and supplies the
 * pieces from which derived fighters build their reactions. A hit goes through TakeHit, which
 * applies it, and then ReactToHit, which chooses between hurt, launch and death. Health does the
 * bookkeeping at zero but leaves the entity in place; Die takes it out of play. Sky switches
 * between a free and a frozen body, while Update tests for landing against Ground_y. Two endless
 * routines bring the hit and combo counts back to 1, and StartBrain depends on the first of them.
 */
#include "game/fighters/Base.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/physics/Body2D.h"
#include "engine/scene/Entity.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "game/fighters/ActiveBase.h"
#include "game/fighters/Interactive.h"
#include "game/presentation/AudioCenter.h"
#include "game/presentation/EnemyBar.h"
#include "game/presentation/HitFeel.h"
#include "game/presentation/RunStats.h"
#include "game/player/Player.h"
#include "game/world/DataBase.h"
#include "game/world/DataCenter.h"
#include "game/world/MapCenter.h"

BRAWL_COMPONENT(Base);

namespace {

// Gravity for a body added the first time a fighter leaves the ground.
constexpr float kAirGravityScale = 3;
// Lift on take-off, so the next landing test does not fire at once.
constexpr float kTakeOffLift = 0.01f;
// Recovery routines take this off per resumption, whatever time has passed.
constexpr float kRecoverStep = 0.01f;
constexpr float kRecoverDelay = 0.5f;
constexpr float kSealTime = 2;
constexpr float kDieDestroyDelay = 3;

// Removes every entry for the entity, duplicates included, and does nothing if it is absent, so
// Health and LeaveLists can both call it for the same death.
void RemoveFrom(DataBase::EntityList& list, const eng::Entity* e) {
    std::erase_if(list, [e](const eng::Ref<eng::Entity>& r) { return r == e; });
}

bool Contains(const std::string& name, const char* part) { return name.find(part) != std::string::npos; }

}  // namespace

// ---- Properties ----

void Base::Health(float value) {
    // The old value is needed after the overwrite, both for the damage figure and to detect the
    // crossing to zero. Healing gives a negative difference.
    const float before = health;
    health = value;
    // MaxHealth is 0 until Start fills it, hence the guard. The fraction is not clamped: -5 of 50
    // gives -0.1.
    float fraction = MaxHealth != 0 ? health / MaxHealth : 0;
    const std::string& name = entity().Name();
    const bool player = Contains(name, "Player");
    if (player) {
        DataBase::PlayerHealthBar(fraction);
        RunStats::PlayerDamaged(before - health);
    } else {
        DataBase::NormalBar(fraction);
        EnemyBar::Track(*this);
    }
    // Counts only the step from above 0 to 0 or below, so further calls on a dead fighter are not
    // counted again.
    if (before > 0 && health <= 0) RunStats::KnockedOut(*this);
    if (health <= 0) {
        RemoveFrom(DataBase::AllEnemy(), &entity());
        God = true;
        if (Contains(name, "Boss"))
            DataBase::bossdie = true;
        else if (Contains(name, "Player"))
            DataBase::Playerdie = true;
    }
}

void Base::Sky(bool value) {
    if (value) {
        // From here Update stops refreshing Ground_y, which therefore keeps the take-off height as
        // the landing line.
        sky = true;
        if (auto* active = entity().Get<ActiveBase>()) active->Open = false;
        eng::Body2D* body = Body();
        if (!body) {
            body = entity().Add<eng::Body2D>();
            body->SetGravityScale(kAirGravityScale);
        }
        body->SetConstraints(eng::Constraints::None);
        eng::Vec3 p = transform().Position();
        transform().SetPosition({p.x, p.y + kTakeOffLift, p.z});
        // Clearing the speed makes each launch start from rest, even when the fighter is already
        // falling. Launch must therefore add its force after this call.
        body->SetVelocity({0, 0});
    } else {
        sky = false;
        eng::Vec3 p = transform().Position();
        // The landing test can fire below the line, so y is put back on it before the body
        // freezes.
        transform().SetPosition({p.x, Ground_y, p.z});
        if (eng::Body2D* body = Body()) body->SetConstraints(eng::Constraints::FreezeAll);
        if (auto* active = entity().Get<ActiveBase>()) active->Open = true;
    }
}

void Base::Seal(bool value) {
    seal = value;
    if (!value) return;
    if (DataCenter* dc = DataBase::DC.Get()) dc->SpawnFx("封", transform().Position(), kSealTime);
    StartRoutine(SealRestart());
}

void Base::Continuitygetattack(int value) {
    continuitygetattack = value;
    recovergetattackcd = kRecoverDelay;
}

void Base::ContinuityAttack(int value) {
    continuityattack = value;
    recoverContinuityAttackCd = kRecoverDelay;
}

// ---- Hooks ----

void Base::GetAttack(float damage, eng::Entity* /*attacker*/) {
    // This default does not look at God; that test is in TakeHit, which an override has to call
    // itself.
    Health(health - damage);
    abilitybreak = true;
}

void Base::Die() {
    UnlockSkill();
    LeaveLists();
    entity().SetActive(false);
    world().Destroy(&entity(), kDieDestroyDelay);
}

void Base::UnlockSkill() const {
    if (::Player* player = DataBase::Player()) {
        // An index outside the player's list unlocks nothing. The default haveskill of 0 is a
        // valid index and unlocks the first slot.
        if (haveskill >= 0 && haveskill < static_cast<int>(player->SKill.size()))
            player->SKill[static_cast<size_t>(haveskill)] = 1;
    }
}

void Base::LeaveLists() const {
    RemoveFrom(DataBase::AllEnemy(), &entity());
    RemoveFrom(DataBase::CanInteractive(), &entity());
    if (DataCenter* dc = DataBase::DC.Get()) RemoveFrom(dc->Players, &entity());
}

void Base::StartBrain() {
    // The first counted hurt raises the count to 2, so calls are ignored until getattackrecover
    // has put it back to 1.
    if (continuitygetattack != 1) return;
    GetHurt = false;
    if (eng::Animator* anim = entity().Get<eng::Animator>()) {
        anim->Play("idle");
        anim->SetBool("idle", true);
    }
    isstop = false;
}

void Base::ListEnemyClipCalls(eng::MessageTable& t) {
    Base::Messages(t);
    t.On("StartBrain", &Base::StartBrain);
    t.On("HurtFly", &Base::HurtFly);
}

void Base::Falldown() {}
void Base::MyFixedUpdate() {}
void Base::MyStart() {}

// ---- Lifecycle ----

void Base::Start() {
    pickup_ = entity().Get<Interactive>();
    // Full health is whatever health holds at this point, so health has to be set before Start.
    MaxHealth = health;
    DataBase::NormalBar(0);
    StartRoutine(getattackrecover());
    StartRoutine(AttackCCd());
    // Runs last so that the hook finds MaxHealth set and the recovery routines started.
    MyStart();
}

void Base::FixedUpdate() {
    TurnFace();
    MyFixedUpdate();
}

void Base::Update() {
    // A carried prop is airborne in the hand: it must not land there, nor take
    // the hand's height as its ground line.
    if (pickup_ && pickup_->holder) return;
    float y = transform().Position().y;
    if (!sky) {
        // While grounded, walking up or down the street moves the landing line along with the
        // fighter.
        Ground_y = y;
        return;
    }
    if (y <= Ground_y) {
        if (eng::Body2D* body = Body()) body->SetVelocity({0, 0});
        // The fighter is grounded and skytime reset before the hook runs, so a Falldown that
        // launches again starts from a clean landed state.
        Sky(false);
        skytime = 1;
        Falldown();
    }
}

void Base::TurnFace() {
    // Only reading Direction is frozen by isstop. FaceDirection is still applied below, so the
    // turn made by TakeHit shows on a stopped fighter.
    if (!isstop) {
        if (Direction.x == 1)
            FaceDirection.x = 1;
        else if (Direction.x == -1)
            FaceDirection.x = -1;
    }
    if (FaceDirection.x == -1)
        face = true;
    else if (FaceDirection.x == 1)
        face = false;
    // The absolute value keeps the size and drops the old sign: a scale of -2 facing left stays -2
    // instead of flipping on every step.
    eng::Vec3 s = transform().LocalScale();
    transform().SetLocalScale({FaceDirection.x * std::abs(s.x), s.y, s.z});
}

eng::Routine Base::getattackrecover() {
    for (;;) {
        // On the ground a delay of 0.5 takes about 50 resumptions to run out. In the air the other
        // branch runs at once: the count returns to 1 while the remaining delay stands still.
        if (recovergetattackcd > 0 && !sky)
            recovergetattackcd -= kRecoverStep;
        else
            continuitygetattack = 1;
        co_await eng::Seconds(kRecoverStep);
    }
}

eng::Routine Base::AttackCCd() {
    for (;;) {
        // Unlike the hit count, the combo delay also runs down in the air.
        if (recoverContinuityAttackCd > 0)
            recoverContinuityAttackCd -= kRecoverStep;
        else
            continuityattack = 1;
        co_await eng::Seconds(kRecoverStep);
    }
}

eng::Routine Base::SealRestart() {
    co_await eng::Seconds(kSealTime);
    seal = false;
}

eng::Body2D* Base::Body() const {
    if (!body_) body_ = entity().Get<eng::Body2D>();
    return body_;
}

void Base::Fields(eng::FieldTable& t) {
    t.Add("FlyState", FlyState);
    t.Add("abilitybreak", abilitybreak);
    t.Add("haveskill", haveskill);
    t.Add("SKill", SKill);
    t.Add("BrainBegin", BrainBegin);
    t.Add("ImmuneGetattack", ImmuneGetattack);
    t.Add("God", God);
    t.Add("skytime", skytime);
    t.Add("Ground_y", Ground_y);
    t.Add("health", health);
    t.Add("Direction", Direction);
    t.Add("FaceDirection", FaceDirection);
    t.Add("face", face);
    t.Add("isstop", isstop);
    t.Add("IsAttack", IsAttack);
    t.Add("GetHurt", GetHurt);
    t.Add("IsRun", IsRun);
    t.Add("attackoder", attackoder);
    t.Add("NormAttackRange", NormAttackRange);
    t.Add("RunSpeed", RunSpeed);
}

void Base::Messages(eng::MessageTable& t) { t.On("Die", &Base::Die); }

void Base::ShowShield() const {
    const auto& fx = DataBase::AllFx();
    auto it = fx.find("盾");
    if (it == fx.end() || !it->second) return;
    if (eng::Entity* shield = world().Instantiate(*it->second, &entity()))
        shield->transform().SetLocalPosition({0, 0, -0.4f});
}

void Base::PlayHitSound() {
    if (::AudioCenter* audio = DataBase::AudioCenter()) audio->PlaySound(kHitSound);
}

bool Base::TakeHit(float damage, eng::Entity* attacker) {
    if (God) {
        ShowShield();
        PlayHitSound();
        return false;
    }
    // Health sets God at zero, so this matters when God has been cleared since, as a basketball
    // pass does to its catcher.
    if (health <= 0) return false;  // the dead take no more hits

    PlayHitSound();
    Health(health - damage);
    abilitybreak = true;
    // Stopping the fighter also keeps TurnFace from replacing the facing set below with the
    // walking direction. StartBrain later clears both flags.
    isstop = true;
    GetHurt = true;

    // The new facing is the reverse of the attacker's, not worked out from positions. An attacker
    // facing right (1) leaves the target at -1, and the knock-back then moves it 0.4 to the right.
    if (attacker && attacker != &entity()) {
        if (const Base* other = attacker->Get<Base>()) FaceDirection = -other->FaceDirection;
    }
    if (DataCenter* dc = DataBase::DC.Get())
        dc->SpawnFx("血渍", transform().Position() + eng::Vec3{0, 0, -1}, kBloodLife);  // in front of the fighter
    HitFeel::Landed(*this, attacker, damage);
    return true;
}

void Base::BounceOffStageBounds() {
    const ::MapCenter* bounds = DataBase::MapCenter();
    if (!bounds) return;
    const eng::Vec3 p = transform().Position();
    eng::Body2D* body = Body();
    // Taking the absolute speed, rather than negating it, keeps repeated calls outside the bound
    // from turning the fighter outward again: -3 becomes 3 and stays 3.
    if (p.x < bounds->Left) {
        Direction.x = 1;
        if (body) body->SetVelocity({std::abs(body->Velocity().x), body->Velocity().y});
    }
    if (p.x > bounds->Right) {
        Direction.x = -1;
        if (body) body->SetVelocity({-std::abs(body->Velocity().x), body->Velocity().y});
    }
    if (p.y < bounds->Bottom) Direction.y = 1;
    if (p.y > bounds->Top) Direction.y = -1;
}

void Base::Launch() {
    // Tested before Sky(true), so a launch from the ground keeps skytime at 1 and gives forces of
    // 301 back and 602 up. The next one in the air uses 21, giving 321 and 642. The values climb
    // to 101, then hold at 100.
    if (Sky()) skytime = skytime >= kSkytimeCap ? kSkytimeCap : skytime + kSkytimeStep;
    Sky(true);
    const float f = skytime + kLaunchBase;
    if (eng::Body2D* body = Body()) body->AddForce({-f * FaceDirection.x, f * 2});
}

void Base::ReactToHit(float damage, const std::function<void()>& die) {
    const eng::Vec3 p = transform().Position();
    if (eng::Animator* anim = entity().Get<eng::Animator>()) {
        // Read before the hurt state below replaces it: a fighter already in
        // flight stays in flight.
        const bool flying = anim->IsPlaying("hurtfly");

        if (!ImmuneGetattack) PlayHurt(*anim);
        // Death is decided before flight or launch, so a killing blow of any strength ends here
        // and starts no knock-back.
        if (health <= 0) {
            die();
            return;
        }
        if (flying) {
            anim->Restart("hurtfly");
            return;
        }
        // Damage of exactly 9 already counts as heavy. The launch force comes when the clip calls
        // HurtFly, not from this line.
        if (damage >= kHeavyHit) {
            if (!ImmuneGetattack) anim->Restart("hurtfly");
            return;
        }
    }
    if (ImmuneGetattack) return;

    // Facing the attacker now, so this slides away from it.
    eng::tween::MoveX(entity(), p.x - kKnockBack * FaceDirection.x, kKnockBackTime);
}

void Base::PlayHurt(eng::Animator& anim) {
    const int n = continuitygetattack;
    const std::string hurt = "gethurt" + std::to_string(n);
    // A missing clip leaves both count and delay alone. With clips 1 to 3, the count stops at 4
    // and further hits do not extend the recovery.
    if (!anim.HasClip(hurt)) return;
    anim.Play(hurt);
    if (n != 0) {
        continuitygetattack = n + 1;
        recovergetattackcd = kHurtWindow;
    }
}
