/*
 * Drives a car along its stops in one coroutine and picks the ending from what the spawner answers
 * at the test stop. Move starts the coroutine; each awaited tween has to finish before the next
 * leg begins, and the last step destroys the car on either ending.
 */
#include "game/enemies/Car.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Entity.h"
#include "engine/scene/MessageTable.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "game/enemies/carSpawn.h"
#include "game/presentation/AudioCenter.h"
#include "game/world/DataBase.h"
#include "game/world/DataCenter.h"

BRAWL_COMPONENT(Car);

namespace {
constexpr const char* kEngineSound = "1_sound_trucks_moving";
constexpr const char* kCrashSound = "14_sound_HardPunch3.wav";
constexpr const char* kCrashFx = "attackfx4";
}  // namespace

void Car::Move() { StartRoutine(BeginMove()); }

void Car::Fields(eng::FieldTable& t) { t.Add("points", points); }

void Car::Messages(eng::MessageTable& t) { t.On("Move", &Car::Move); }

eng::Routine Car::BeginMove() {
    // The stops have fixed meanings: a shorter route cannot be driven.
    if (points.size() < static_cast<size_t>(kStops)) co_return;

    // Four legs of 3 s make 12 s; the 2 s approach, 1 s test and 2 s exit bring the whole drive to
    // 17 s.
    for (int i = 0; i < 4; ++i) co_await eng::Done(eng::tween::Move(entity(), points[i], kLegTime));

    transform().SetLocalScale({kNearScale, kNearScale, kNearScale});
    co_await eng::Done(eng::tween::Move(entity(), points[4], kApproachTime));

    if (::AudioCenter* audio = DataBase::AudioCenter()) audio->PlaySound(kEngineSound, transform().Position());
    // Stop 6 is driven before 5: an index says what a stop is for, not its turn.
    co_await eng::Done(eng::tween::Move(entity(), points[6], kTestTime).SetEase(eng::Ease::Linear));

    // A car whose spawner has gone has no road men in its way.
    const carSpawn* spawner = CarSpawn.Get();
    // Asked only on arrival at the test stop, so what counts is the road at that moment, not at
    // the start.
    if (!spawner || spawner->WayFree()) {
        co_await eng::Done(eng::tween::Move(entity(), points[5], kExitTime));
    } else {
        const eng::Vec3 here = transform().Position();
        if (DataCenter* dc = DataBase::DC.Get()) dc->SpawnFx(kCrashFx, here, kCrashFxLife);
        if (::AudioCenter* audio = DataBase::AudioCenter()) audio->PlaySound(kCrashSound, here);
        // Not awaited, so the spin of 1000 degrees, about 2.8 turns, runs during the equally long
        // slide to stop 7.
        eng::tween::Rotate(entity(), {0, 0, kSpin}, kExitTime, eng::RotateMode::Beyond360);
        co_await eng::Done(eng::tween::Move(entity(), points[7], kExitTime));
    }
    world().Destroy(&entity());
}
