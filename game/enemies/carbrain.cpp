/*
 * Drives the bike with a routine and a fixed-step update that share the flags stop and attack. 撞玩家
 * waits, places the bike beside the player with stop set, and clears both flags once it has
 * finished appearing; FixedUpdate then dashes it and tests for contact until stop is set again.
 * FixedUpdate also watches the fighter's health and calls Explode once, which ends the fighter and
 * lowers the bike count kept in DataCenter.
 */
#include "game/presentation/PadRumble.h"
#include "game/enemies/carbrain.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "engine/audio/AudioSource.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "game/fighters/Base.h"
#include "game/player/Player.h"
#include "game/presentation/AudioCenter.h"
#include "game/world/DataBase.h"
#include "game/world/DataCenter.h"

BRAWL_COMPONENT(carbrain);

namespace {
constexpr const char* kFlash = "传送";
constexpr const char* kBlast = "爆炸";
constexpr const char* kBlastSound = "30_sound_explosion6";
constexpr const char* kEngineSound = "摩托车";
constexpr float kBlastLife = 1;
constexpr float kFadeTime = 0.5f;
constexpr float kAppearTime = 0.5f;
constexpr float kBackUpTime = 0.4f;
constexpr float kLowY = -16;
constexpr float kHighY = -6;

// Sets the glow at once, where FadeTo takes 0.5 s; both ignore an entity without a sprite.
void SetFade(eng::Entity& e, float value) {
    if (auto* sprite = e.Get<eng::Sprite>()) sprite->SetFloat("_Fade", value);
}
void FadeTo(eng::Entity& e, float value) {
    if (auto* sprite = e.Get<eng::Sprite>()) eng::tween::MaterialFloat(*sprite, "_Fade", value, kFadeTime);
}
}  // namespace

void carbrain::Start() {
    fighter_ = entity().Get<Base>();
    if (!fighter_) throw std::runtime_error("carbrain on \"" + entity().Name() + "\": the entity has no fighter (Base)");
    StartRoutine(撞玩家());
}

void carbrain::Fields(eng::FieldTable& t) { t.Add("stop", stop); }

eng::Routine carbrain::撞玩家() {
    for (;;) {
        // Waiting comes first so that each continue below leads to a new wait and not to a loop
        // that never yields. A full pass adds 0.5 + 0.5 = 1 s of appearing to this wait.
        co_await eng::Seconds(kCycle + world().Rng().Range(-kJitter, kJitter));
        const ::Player* player = DataBase::Player();
        if (!DataBase::GameBegin || !player) continue;
        const eng::Vec3 target = player->transform().Position();
        if (!(target.x > kLeft && target.x < kRight)) continue;
        Base* f = fighter_.Get();
        // A wrecked bike whose death has not been seen to (its brain asleep)
        // must not come back and ram the player, out of reach of any hit.
        if (!f || f->health <= 0) continue;

        SetFade(entity(), 1);
        // Set before the bike is moved, so FixedUpdate neither pushes it along nor lets it hit the
        // player while it appears.
        stop = true;
        const float distance = world().Rng().Range(0, 2) == 1 ? -15.0f : 15.0f;
        // Only the sign of distance counts: -15 gives s = 1, to the player's right, and 15 gives s
        // = -1, to the left.
        const float s = distance / -15;
        // For a player at x 300 and s = 1 the bike stands at 308, its flash at 313, and backing up
        // takes it to 311. The y is drawn without regard to the player's, so a dash can pass wide.
        const eng::Vec3 at{target.x + s * kSide, world().Rng().Range(kLowY, kHighY), target.z};
        transform().SetPosition(at);
        f->Direction = target.x < at.x ? eng::Vec3{-1, 0, 0} : eng::Vec3{1, 0, 0};
        // A hit turns a fighter to its attacker and holds its facing there;
        // the bike always faces the way it dashes.
        f->FaceDirection = f->Direction;

        // Held by reference, as the flash is used again after two waits and may be gone by then.
        eng::Ref<eng::Entity> fx;
        const auto& catalogue = DataBase::AllFx();
        if (auto it = catalogue.find(kFlash); it != catalogue.end() && it->second) {
            fx = world().Instantiate(*it->second);
            fx->transform().SetPosition({at.x + s * kFxSide, at.y, at.z});
            SetFade(*fx, 0);
            FadeTo(*fx, 1);
        }
        co_await eng::Seconds(kAppearTime);

        // Done in 0.4 s, inside the 0.5 s wait below, so the tween has let go of the position
        // before FixedUpdate starts moving the bike.
        eng::tween::MoveX(entity(), transform().Position().x + s * kBackUp, kBackUpTime);
        FadeTo(entity(), 0);
        co_await eng::Seconds(kFadeTime);

        if (::AudioCenter* audio = DataBase::AudioCenter()) {
            if (eng::AudioSource* sound = audio->PlaySound(kEngineSound, transform().Position()))
                sound->SetVolume(kSoundVolume);
        }
        stop = false;
        // Cleared together with stop, which gives each dash one hit of its own.
        attack = false;
        if (eng::Entity* flash = fx.Get()) {
            FadeTo(*flash, 0);
            // The removal is delayed by the fade time, so the flash fades out fully before it
            // goes.
            world().Destroy(flash, kFadeTime);
        }
    }
}

void carbrain::FixedUpdate() {
    Base* f = fighter_.Get();
    // While BrainBegin is false, neither the dash nor the death check below runs.
    if (!f || !f->BrainBegin) return;

    if (!f->Seal() && !stop) {
        // Along Direction as the bike itself is turned (about z).
        const float a = transform().EulerAngles().z * std::numbers::pi_v<float> / 180;
        // A plain rotation about z: Direction (1, 0, 0) on a bike turned 90 degrees becomes (0, 1,
        // 0). A 0.02 s step covers 1.2 units.
        const eng::Vec3 d = f->Direction;
        const eng::Vec3 step = eng::Vec3{d.x * std::cos(a) - d.y * std::sin(a), d.x * std::sin(a) + d.y * std::cos(a), d.z} *
                               (kSpeed * world().Time().deltaTime);
        transform().SetPosition(transform().Position() + step);
        ::Player* player = DataBase::Player();
        // The bike can stay in range for several steps; attack keeps the later ones from hitting
        // again.
        if (!attack && player && eng::Vec3::Distance(transform().Position(), player->transform().Position()) < kHitRange) {
            player->GetAttack(kDamage, &entity());
            attack = true;
        }
    }

    // Outside the seal and stop test, so a bike killed while sealed or still appearing explodes
    // too. Health stays at or below 0 afterwards, and isdie keeps this to one run.
    if (f->health <= 0 && !isdie) Explode(*f);
}

void carbrain::Explode(Base& fighter) {
    // Taken first, because the blast and the sword both use this spot and Die comes between them.
    const eng::Vec3 here = transform().Position();
    DataCenter* dc = DataBase::DC.Get();
    if (dc) dc->SpawnFx(kBlast, here, kBlastLife);
    PadRumble::Explosion(world());
    if (::AudioCenter* audio = DataBase::AudioCenter()) audio->PlaySound(kBlastSound);
    // Set before Die, so nothing that Die sets off can start a second explosion.
    isdie = true;
    fighter.Die();
    if (!dc) return;
    // With two bikes left, the first wreck brings the count to 1 and nothing follows; the second
    // brings it to 0 and the sword appears.
    dc->flymotor -= 1;
    if (dc->flymotor <= 0) {
        if (::Player* player = DataBase::Player()) player->SpawnSword(here);
    }
}
