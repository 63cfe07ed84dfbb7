// Scripted moves off the ground: the lunge, the arc jump with its shadow left
// on the street, flight, and the sword summon. None uses gravity: each is a
// progress value tweened 0 to 1 and sampled on a quadratic Bezier curve.

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/physics/Body2D.h"
#include "engine/scene/Entity.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "game/fighters/ActiveBase.h"
#include "game/player/Player.h"
#include "game/world/DataBase.h"
#include "game/world/DataCenter.h"
#include "game/world/MyTools.h"

namespace {
constexpr float kJumpTime = 0.5f;
constexpr float kSample = 0.01f;
constexpr float kShadowDepth = 0.001f;  // the shadow sits just behind the player
constexpr float kFlyHeight = -8.14f;
constexpr float kFlyShadowLocalY = -2.54f;
constexpr float kFlyTakeOff = 1;
constexpr float kSwordTime = 2;
constexpr float kSwordRise = 9;  // Bezier control height; the sword peaks at half of it

/// A progress value that a linear tween moves from 0 to 1. Shared, so a
/// tween outliving its routine (the entity went inactive) writes nowhere bad.
std::shared_ptr<float> Progress(eng::Entity& owner, float seconds) {
    auto t = std::make_shared<float>(0.0f);
    eng::tween::Float(
        owner, [t] { return *t; }, [t](float v) { *t = v; }, 1, seconds)
        .SetEase(eng::Ease::Linear);
    return t;
}

/// Puts a detached shadow back on its fighter however the jump ends.
struct ShadowHome {
    eng::Ref<eng::Entity> shadow;
    eng::Ref<eng::Entity> owner;
    ~ShadowHome() {
        if (shadow && owner && shadow->transform().Parent() != owner.Get()) shadow->transform().SetParent(owner.Get(), true);
    }
};
}  // namespace

// ---- Lunge ----

void Player::Jump(float Hight) { StartRoutine(JumpRoutine(Hight)); }

eng::Routine Player::JumpRoutine(float Hight) {
    std::shared_ptr<float> t = Progress(entity(), kJumpTime);
    const eng::Vec3 start = transform().Position();
    const eng::Vec3 mid = start + eng::Vec3{2 * Hight * FaceDirection.x, 0, 0};
    const eng::Vec3 end = start + FaceDirection * (4 * Hight);
    while (*t < 1) {
        transform().SetPosition(MyTools::GetBezierPoint(*t, start, mid, end));
        co_await eng::Seconds(kSample);
    }
}

// ---- Arc jump ----

void Player::RealJump(float Hight) { StartRoutine(RealJumpRoutine(Hight)); }

eng::Routine Player::RealJumpRoutine(float Hight) {
    if (auto* depth = entity().Get<ActiveBase>()) depth->Open = false;
    std::shared_ptr<float> t = Progress(entity(), kJumpTime);
    ShadowHome home{shadow_, &entity()};
    eng::Entity* shadow = shadow_.Get();
    if (shadow) shadow->transform().SetParent(nullptr, true);
    const float shadowY = shadow ? shadow->transform().Position().y : 0;
    const eng::Vec3 start = transform().Position();
    const eng::Vec3 mid = start + eng::Vec3{2 * Hight * FaceDirection.x, 2 * Hight, 0};
    const eng::Vec3 end = start + FaceDirection * (4 * Hight);
    auto placeShadow = [&] {
        if (eng::Entity* s = shadow_.Get()) {
            const eng::Vec3 p = transform().Position();
            s->transform().SetPosition({p.x, shadowY, p.z + kShadowDepth});
        }
    };
    while (*t < 1) {
        transform().SetPosition(MyTools::GetBezierPoint(*t, start, mid, end));
        placeShadow();
        co_await eng::Seconds(kSample);
    }
    placeShadow();
    const eng::Vec3 p = transform().Position();
    transform().SetPosition({p.x, start.y, p.z});
    if (eng::Entity* s = shadow_.Get()) s->transform().SetParent(&entity(), true);
    if (auto* depth = entity().Get<ActiveBase>()) depth->Open = true;
}

// ---- Flight ----

eng::Routine Player::Fly() {
    isstop = true;
    Sky(true);
    FlyState = true;
    if (eng::Body2D* body = Body()) body->SetConstraints(eng::Constraints::FreezeAll);
    if (eng::Entity* s = shadow_.Get()) eng::tween::LocalMoveY(*s, kFlyShadowLocalY, kFlyTakeOff);
    eng::tween::MoveY(entity(), kFlyHeight, kFlyTakeOff);
    co_await eng::Seconds(kFlyTakeOff);
    if (eng::Entity* marker = flyMarker_.Get()) marker->SetActive(true);
    isstop = false;
    if (eng::Animator* a = Anim()) a->SetController(Flyanimator);
}

// ---- Sword summon ----

void Player::SpawnSword(eng::Vec3 pos) { StartRoutine(SwordRoutine(pos)); }

eng::Routine Player::SwordRoutine(eng::Vec3 pos) {
    auto entry = DataBase::AllFx().find("Sword");
    if (entry == DataBase::AllFx().end() || !entry->second) co_return;
    eng::Ref<eng::Entity> sword = world().Instantiate(*entry->second);
    sword->transform().SetPosition(pos);
    eng::tween::Rotate(*sword, {0, 0, 360}, kSwordTime, eng::RotateMode::Beyond360);
    std::shared_ptr<float> t = Progress(*sword, kSwordTime);
    const eng::Vec3 start = sword->transform().Position();
    const eng::Vec3 mid = start + eng::Vec3{0, kSwordRise, 0};
    while (*t < 1) {
        // Picked up on the way: nothing left to move.
        if (!sword) co_return;
        sword->transform().SetPosition(MyTools::GetBezierPoint(*t, start, mid, start));
        co_await eng::Seconds(kSample);
    }
    co_await eng::NextFrame();
}
