// The grab takes the nearest pickup: the sword starts flight, a medical kit
// heals, anything else is carried in the hand until it is thrown.

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/physics/Body2D.h"
#include "engine/scene/Entity.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "game/enemies/Skill.h"
#include "game/fighters/ActiveBase.h"
#include "game/fighters/Interactive.h"
#include "game/player/Player.h"
#include "game/world/DataBase.h"
#include "game/world/DataCenter.h"

namespace {
constexpr float kReach = 3.5f;
constexpr float kHeal = 0.5f;  // of MaxHealth
constexpr float kCarryTime = 0.2f;
constexpr float kCarryTurn = 90;  // degrees about z
const eng::Vec2 kThrowForce{1700, 850};
constexpr int kSealSkill = 5;
constexpr float kSealAim = 5;  // units ahead along the facing

void RemovePickup(const eng::Entity* e) {
    std::erase_if(DataBase::CanInteractive(), [e](const eng::Ref<eng::Entity>& r) { return r == e; });
}
}  // namespace

void Player::Holdup() {
    eng::Animator* a = Anim();
    if (a) a->SetBool("holdup", true);
    DataCenter* dc = DataBase::DC.Get();
    eng::Entity* p = dc ? dc->GetNearestInteractive(transform().Position(), kReach) : nullptr;
    const std::string name = p ? p->Name() : std::string();
    if (p && name.find("Sword") != std::string::npos) {
        RemovePickup(p);
        world().Destroy(p);
        StartRoutine(Fly());
    } else if (p && name.find("医疗包") != std::string::npos) {
        RemovePickup(p);
        // Written straight to health: healing is not a hit.
        health = std::min(MaxHealth, health + kHeal * MaxHealth);
        DataBase::PlayerHealthBar(health / MaxHealth);
        world().Destroy(p);
    } else if (p) {
        eng::Entity* hand = hand_.Get();
        const eng::Vec3 handPos = hand ? hand->transform().Position() : transform().Position();
        eng::tween::Move(*p, handPos, kCarryTime);
        const eng::Vec3 e = p->transform().EulerAngles();
        eng::tween::Rotate(*p, e + eng::Vec3{0, 0, e.z + kCarryTurn}, kCarryTime);
        p->transform().SetParent(hand ? hand : &entity(), true);
        p->transform().SetLocalPosition({0, 0, 0});
        holdentity = p;
        if (auto* pickup = p->Get<Interactive>()) pickup->holder = &entity();
        if (Base* b = p->Get<Base>()) {
            b->Sky(true);
            // Held still in the hand until the throw releases the body again.
            if (auto* body = p->Get<eng::Body2D>()) body->SetConstraints(eng::Constraints::FreezeAll);
        }
    }
    if (SKill.size() > kSealSkill && SKill[kSealSkill] > 0) CastSeal(transform().Position() + FaceDirection * kSealAim);
}

void Player::CastSeal(eng::Vec3 aim) {
    // The imprisoning seal is cast by the player's Skill behaviour, sparing
    // this player; without one there is no seal.
    if (auto* skill = entity().Get<Skill>()) skill->Imprison(aim, &entity());
}

void Player::HoldupOver() {
    IsAttack = false;
    eng::Animator* a = Anim();
    if (!a) return;
    if (holdentity != nullptr) {
        // "holdup" stays set: the carrying animations play.
        a->SetBool("idle", true);
    } else {
        a->SetBool("holdup", false);
        a->SetBool("Run", false);
        a->SetBool("idle", true);
        a->Play("idle");
    }
}

void Player::Throw() {
    eng::Entity* p = holdentity.Get();
    if (!p) return;
    p->transform().SetParent(nullptr, true);
    // Lands on the street where the thrower stands.
    if (auto* pickup = p->Get<Interactive>()) pickup->Release(*this);
    if (auto* body = p->Get<eng::Body2D>()) {
        body->SetConstraints(eng::Constraints::None);
        body->SetVelocity({0, 0});
        body->AddForce({kThrowForce.x * FaceDirection.x, kThrowForce.y});
    }
    if (eng::Animator* a = Anim()) a->SetBool("holdup", false);
    if (auto* depth = p->Get<ActiveBase>()) depth->Open = false;
    isstop = false;
    IsAttack = false;
    holdentity = nullptr;
}
