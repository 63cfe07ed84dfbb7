/*
 * Displaces an entity at random around a recorded local position and finally restores it. Start
 * and the "Shake" message both go through Shake(), which launches a separate Shaking routine per
 * call. The routines share the running_ count and the random stream that Draw picks.
 */
#include "game/presentation/shake.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Entity.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/MessageTable.h"
#include "engine/scene/World.h"

BRAWL_COMPONENT(shake);

void shake::Start() { Shake(); }

void shake::Shake() { StartRoutine(Shaking()); }

void shake::Fields(eng::FieldTable& t) {
    t.Add("shakeRate", shakeRate);
    t.Add("shakeTime", shakeTime);
    t.Add("shakeDertaTime", shakeDertaTime);
    t.Add("ownRandom", ownRandom);
}

void shake::Messages(eng::MessageTable& t) { t.On("Shake", &shake::Shake); }

float shake::Draw(float range) { return ownRandom ? random_.Range(-range, range) : world().Rng().Range(-range, range); }

eng::Routine shake::Shaking() {
    const eng::Vec3 oriPosition = transform().LocalPosition();
    float i = 0;
    // A count rather than a flag, so Running() stays true until the last of several overlapping
    // shakes has ended.
    ++running_;
    while (i < shakeTime) {
        // x first, then y: the draws keep their order for seeded replays.
        const float rx = Draw(shakeRate.x);
        const float ry = Draw(shakeRate.y);
        transform().SetLocalPosition(oriPosition + eng::Vec3{1, 0, 0} * rx + eng::Vec3{0, 1, 0} * ry);
        co_await eng::Seconds(shakeDertaTime);
        // Adds the nominal wait, not measured time; the defaults of 8 and 0.01 s give about 800
        // jitters.
        i += shakeDertaTime;
    }
    transform().SetLocalPosition(oriPosition);
    --running_;
}
