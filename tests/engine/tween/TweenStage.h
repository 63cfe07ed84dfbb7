#pragma once
// A small world for tween tests: one entity at the origin, fixed frames.

#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"

namespace tweentest {

constexpr double kFrame = 1.0 / 60.0;

struct Stage {
    explicit Stage(uint64_t seed = 7) : world(seed) {}
    eng::World world;
    eng::Entity& e = *world.CreateEntity("e");

    /// Whole frames of 1/60 s (tweens step at frame step 7).
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kFrame);
    }
    /// The tween step alone, for exact times.
    void Step(float seconds) { world.Tweens().Advance(seconds); }
    eng::Vec3 Pos() const { return e.transform().Position(); }
};

}  // namespace tweentest
