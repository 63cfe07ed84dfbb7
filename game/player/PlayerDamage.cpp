// Taking hits: the shield while God, the hurt chain, push-back, launches and
// juggles, and the landing that follows.

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Entity.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "game/presentation/PadRumble.h"
#include "game/player/Player.h"
#include "game/presentation/AudioCenter.h"
#include "game/presentation/HitFeel.h"
#include "game/world/DataBase.h"
#include "game/world/DataCenter.h"

namespace {
const eng::Vec3 kBloodOffset{0, 0, -1};
constexpr float kBloodLife = 10;
constexpr float kLaunchLift = 0.01f;  // on top of the take-off's own lift
constexpr int kGodSkill = 12;
}  // namespace

void Player::GetAttack(float damage, eng::Entity* attacker) {
    DataCenter* dc = DataBase::DC.Get();
    if (God) {
        ShowShield();
        PlaySound(kHitSound);
        return;
    }
    attackoder = false;
    Health(health - damage);
    PadRumble::HitTaken(world(), damage);
    abilitybreak = true;
    HitFeel::Landed(*this, attacker, damage);
    eng::Animator* a = Anim();
    if (health <= 0) {
        // Dead on the ground: show it now (in the air the landing does). The
        // body stays in the stage: the flow screens keep finding "Player".
        isstop = true;
        if (a && !Sky()) a->Play("Die");
    }
    if (invencible) return;

    isstop = true;
    GetHurt = true;
    PlaySound(kHitSound);
    if (attacker && attacker != &entity()) {
        if (Base* other = attacker->Get<Base>()) FaceDirection = -other->FaceDirection;
    }
    if (dc) dc->SpawnFx("血渍", transform().Position() + kBloodOffset, kBloodLife);

    if (!God && health > 0 && a) {
        // Read before the hurt clip replaces it: a hit while launched juggles.
        const eng::AnimClip* playing = a->CurrentClip();
        const bool flying = playing && playing->name == "hurtfly";
        const std::string hurt = "gethurt" + std::to_string(continuitygetattack);
        bool has = false;
        for (const std::string& clip : a->ClipNames()) has = has || clip == hurt;
        if (has) {
            a->Play(hurt);
            if (continuitygetattack != 0) Continuitygetattack(continuitygetattack + 1);
        }
        if (damage >= kHeavyHit || flying) {
            a->Restart("hurtfly");
            return;
        }
    }
    const float x = transform().Position().x;
    eng::tween::MoveX(entity(), x - kPushBack * FaceDirection.x, kPushBackTime);
}

void Player::HurtFly() {
    IsAttack = false;
    if (Sky()) skytime = skytime < kSkytimeCap ? skytime + kSkytimeStep : kSkytimeCap;
    if (holdentity != nullptr) Throw();
    Sky(true);
    eng::Body2D* body = Body();
    if (!body) return;
    body->SetConstraints(eng::Constraints::None);
    eng::Vec3 p = transform().Position();
    transform().SetPosition({p.x, p.y + kLaunchLift, p.z});
    body->SetVelocity({0, 0});
    const float f = skytime + kLaunchBase;
    body->AddForce({-f * FaceDirection.x, std::min(2 * f, JuggleLiftLimit(*body))});
}

float Player::JuggleLiftLimit(const eng::Body2D& body) const {
    // Each relaunch starts from the height already reached, so a long juggle
    // would climb off the screen and keep the player in the air for seconds.
    // The lift is held so that the peak stays within kJuggleCeiling of the
    // ground line; launches from the ground peak well below it.
    const float g = -world().Physics().Gravity().y * body.GravityScale();
    const float room = kJuggleCeiling - (transform().Position().y - Ground_y);
    if (g <= 0) return std::numeric_limits<float>::max();
    const float speed = room > 0 ? std::sqrt(2 * g * room) : 0;
    // A force acts over one fixed step: velocity change = force / mass * step.
    return speed * body.Mass() / eng::GameTime::kFixedDelta;
}

void Player::Falldown() {
    if (AudioCenter* audio = DataBase::AudioCenter()) audio->PlaySound(kHitSound, transform().Position());
    eng::Animator* a = Anim();
    if (!a) {
        if (health < 0) Base::Die();
        return;
    }
    // Back to the normal look first: a swap starts the controller's default
    // state, which would cut the landing clip and its call to StartBrain.
    if (FlyanimatorNoraml) a->SetController(FlyanimatorNoraml);
    a->Play(health < 0 ? "Die" : "fallground");
}

void Player::Isgod() {
    if (SKill.size() > kGodSkill && SKill[kGodSkill] > 0) God = !God;
}
