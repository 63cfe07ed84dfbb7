/*
 * Runs the stage intro as one routine started by Start: wait, play two sounds, wait again, then
 * create the car and the player and destroy the parent rig. Each of these steps checks for what it
 * needs on its own, so a scene without audio, a car template or a player template still gets
 * through the rest.
 */
#include "game/presentation/BeginAnimal.h"

#include "engine/anim/Animator.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Entity.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "game/presentation/AudioCenter.h"
#include "game/world/DataBase.h"
#include "game/world/DataCenter.h"

BRAWL_COMPONENT(BeginAnimal);

namespace {
// The catalogue's template of `name`, or nullptr.
const eng::Template* Catalogued(const char* name) {
    // Uses find, so asking for an unknown name adds no entry to the catalogue.
    const auto& fx = DataBase::AllFx();
    auto it = fx.find(name);
    return it == fx.end() ? nullptr : it->second;
}
}  // namespace

void BeginAnimal::Start() { StartRoutine(动画()); }

void BeginAnimal::Fields(eng::FieldTable& t) { t.Add("Spawnpos", Spawnpos); }

eng::Routine BeginAnimal::动画() {
    co_await eng::Seconds(kArrival);
    if (::AudioCenter* audio = DataBase::AudioCenter()) {
        audio->PlaySound("19_sound_Ground4.wav");
        audio->PlaySound("14_sound_HardPunch3.wav");
    }
    // Waited with or without an audio centre, so the player's arrival time does not depend on
    // sound.
    co_await eng::Seconds(kPunchPause);

    // Read after both waits, so the car, and the player when Spawnpos is empty, start from where
    // this entity stands now.
    const eng::Vec3 here = transform().Position();
    if (const eng::Template* flycar = Catalogued("flycar")) {
        eng::Entity* car = world().Instantiate(*flycar);
        car->transform().SetPosition(here);
        eng::tween::MoveX(*car, here.x + kFlyDistance, kFlyTime).SetEase(eng::Ease::InSine);
    }

    if (const eng::Template* fighter = Catalogued("Player")) {
        eng::Entity* player = world().Instantiate(*fighter);
        // Other behaviours find and recognise the player by exactly this name.
        player->SetName("Player");
        player->transform().SetPosition(Spawnpos ? Spawnpos->transform().Position() : here);
        if (eng::Animator* a = player->Get<eng::Animator>()) a->Play("下车");
        // Takes the position just set above, so the smoke lands under the player whichever spawn
        // point was used.
        if (DataCenter* dc = DataBase::DC.Get())
            dc->SpawnFx("拳头烟雾", player->transform().Position() - eng::Vec3{0, kSmokeDrop, 0}, kSmokeLife);
    }

    // The rig goes; this behaviour goes with it.
    if (eng::Entity* rig = transform().Parent()) world().Destroy(rig);
}
