/*
 * Runs the car's whole appearance as one routine, from arrival to removal. Start checks the
 * wheels, launches that routine and sets the wheel spin going beside it. The two are not
 * synchronised: the spin takes 8 s, the drive 4 + 1.5 + 4 = 9.5 s.
 */
#include "game/presentation/汽车.h"

#include <stdexcept>

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Entity.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "game/presentation/NormalAnimation.h"

BRAWL_COMPONENT(汽车);

void 汽车::Start() {
    if (轮胎.size() < 2)
        throw std::runtime_error("汽车 on \"" + entity().Name() + "\": 轮胎 needs at least two wheels");
    StartRoutine(动画());
    for (size_t i = 0; i < 2; ++i)
        if (eng::Entity* wheel = 轮胎[i].Get())
            eng::tween::Rotate(*wheel, {0, 0, kWheelTurn}, kWheelTime, eng::RotateMode::Beyond360);
}

void 汽车::Fields(eng::FieldTable& t) { t.Add("轮胎", 轮胎); }

eng::Routine 汽车::动画() {
    eng::Tween drivecar =
        eng::tween::MoveX(entity(), transform().Position().x + kArriveDistance, kArriveTime).SetEase(eng::Ease::OutSine);
    co_await eng::Done(drivecar);

    // The finished tween is released before the same handle takes the departing one.
    drivecar.Kill();
    if (eng::Entity* door = transform().Child(0))
        if (NormalAnimation* anim = door->Get<NormalAnimation>()) anim->Play();
    co_await eng::Seconds(kStopTime);

    // Measured from where the car stopped: starting at x = 0 it halts at 38 and leaves for 108.
    drivecar =
        eng::tween::MoveX(entity(), transform().Position().x + kLeaveDistance, kLeaveTime).SetEase(eng::Ease::InSine);
    co_await eng::Done(drivecar);

    // Comes last because the entity being destroyed is the one this routine runs on.
    world().Destroy(&entity());
}
