#pragma once
// The clocks a frame reads. Game time is scaled by the time scale; real time is not.

#include <cstdint>

namespace eng {

struct GameTime {
    static constexpr float kFixedDelta = 0.02f;  ///< seconds per fixed step
    static constexpr float kMaxFrameDelta = 1.0f / 3.0f;  ///< longest real frame taken into account

    double time = 0;            ///< seconds of scaled game time since the world began
    double unscaledTime = 0;    ///< seconds of real time since the world began
    float deltaTime = 0;        ///< scaled seconds of the current frame (the fixed step inside FixedUpdate)
    float unscaledDeltaTime = 0;///< real seconds of the current frame
    float timeScale = 1;        ///< 0 freezes fixed steps, waits, animators and tweens
    uint64_t frameCount = 0;    ///< frames begun so far; the first frame is 1
    uint64_t fixedStepCount = 0;///< fixed steps run so far
};

}  // namespace eng
