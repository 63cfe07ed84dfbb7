/*
 * Places the camera from the state of the stage: behind the intro car, on the player or look
 * point, or still once the boss flag is up. Follow decides this from shared flags in DataBase and
 * is run by FixedUpdate. When the look point is far enough right it starts BossOut, a routine that
 * raises the boss flag itself and then stages the boss's entry in three timed steps.
 */
#include "game/presentation/MyCamera.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Entity.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "game/fighters/Base.h"
#include "game/player/Player.h"
#include "game/presentation/AudioCenter.h"
#include "game/world/DataBase.h"
#include "game/world/DataCenter.h"

BRAWL_COMPONENT(MyCamera);

namespace {
// Vector equality of the platform: the difference is shorter than 0.00001.
constexpr float kSame = 0.00001f;
// Compares squared lengths, which spares a square root.
bool IsNone(eng::Vec3 v) { return v.SqrMagnitude() < kSame * kSame; }

constexpr float kRevealZoomTime = 1;
constexpr float kRevealMoveTime = 4;
constexpr float kRevealHoldTime = 2;
constexpr float kRevealFadeTime = 2;
}  // namespace

// On a stage without this entity, Follow leaves the camera still until the game begins.
void MyCamera::Start() { 汽车 = world().Find("汽车"); }

void MyCamera::Fields(eng::FieldTable& t) {
    t.Add("normalmusic", normalmusic);
    t.Add("bossmusic", bossmusic);
    t.Add("lookpos", lookpos);
}

void MyCamera::FixedUpdate() { Follow(); }

// Can run more than once in a step: it sets the position outright from current values, so a
// repeated call adds no extra movement.
void MyCamera::Follow() {
    eng::Vec3 pos = transform().Position();
    if (!DataBase::GameBegin) {
        eng::Entity* car = 汽车.Get();
        if (!car) return;
        const float carX = car->transform().Position().x;
        if (pos.x < carX) transform().SetPosition({carX, pos.y, pos.z});
        return;
    }
    // Checked before the player is looked up, so the reveal starts even when there is none.
    if (lookpos.x >= kBossLookX) {
        if (!DataBase::boss) StartRoutine(BossOut());
        return;
    }
    if (DataBase::boss) return;
    ::Player* player = DataBase::Player();
    if (!player) return;
    const eng::Vec3 p = player->transform().Position();
    // Only the x of the look point is used; y still follows the player and z never changes here.
    pos.x = IsNone(lookpos) ? p.x : lookpos.x;
    // Example: a player at y -12 puts the camera at -8.59. Outside the band the camera keeps its
    // last height.
    if (p.y > kBandBottom && p.y < kBandTop) pos.y = p.y + kBandLift;
    transform().SetPosition(pos);
}

eng::Routine MyCamera::BossOut() {
    // Step 1, inside the call that starts it: the flag goes up first thing,
    // so the follow rule never starts a second reveal.
    eng::Camera* cam = eng::Camera::Main(world());
    if (!cam) cam = entity().Get<eng::Camera>();
    if (cam) eng::tween::CameraSize(*cam, kRevealSize, kRevealZoomTime);
    DataBase::boss = true;
    ::Player* player = DataBase::Player();
    if (player) player->FlyState = false;

    eng::Entity* boss = nullptr;
    const auto& fx = DataBase::AllFx();
    if (auto it = fx.find("Boss"); it != fx.end() && it->second) boss = world().Instantiate(*it->second);
    // Kept as a reference because the boss may be gone after a wait; each later step fetches it
    // again and ends the routine if so.
    boss_ = boss;
    if (boss) {
        // Holds the boss until step 3 clears the flag.
        if (Base* b = boss->Get<Base>()) b->isstop = true;
        if (eng::Animator* a = boss->Get<eng::Animator>()) a->Play("fly");
    }
    if (player) eng::tween::Move(player->entity(), kPlayerMark, kRevealMoveTime);
    // Set before the tween below is made, so the flight starts from the entry point.
    if (boss) boss->transform().SetPosition(kBossEntry);
    if (::AudioCenter* audio = DataBase::AudioCenter()) audio->PlaySound("直升机", transform().Position());
    if (eng::AudioSource* music = normalmusic.Get()) music->Stop();
    if (eng::AudioSource* music = bossmusic.Get()) music->Play();
    if (boss) eng::tween::Move(*boss, kBossMark, kRevealMoveTime);
    // These 2 seconds and the 2 of the fade add up to the 4 of the flight, so the boss is released
    // about when it reaches its mark.
    co_await eng::Seconds(kRevealHoldTime);

    // Step 2: the boss's first child fades in from nothing.
    boss = boss_.Get();
    if (!boss) co_return;
    eng::Entity* shown = boss->transform().Child(0);
    if (shown) shown->SetActive(true);
    if (eng::Sprite* sprite = shown ? shown->Get<eng::Sprite>() : nullptr) {
        // No wait lies between activating the child and this, so it does not first appear at full
        // alpha.
        sprite->SetAlpha(0);
        eng::Tween fade = eng::tween::Fade(*sprite, 1, kRevealFadeTime);
        co_await eng::Done(fade);
    } else {
        // Nothing to fade in: the boss is still held for the fade's length.
        co_await eng::Seconds(kRevealFadeTime);
    }

    // Step 3: the boss's brain takes over.
    boss = boss_.Get();
    if (!boss) co_return;
    if (Base* b = boss->Get<Base>()) b->isstop = false;
}
