#pragma once
// The struck fighter's flash: its sprites burn bright for a few frames and
// come back to their own colour. Added to a fighter by its first hit.

#include <vector>

#include "engine/render/Color.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace eng {
class Sprite;
}

class HitFlash : public eng::Behaviour {
public:
    static constexpr float kTime = 0.1f;       ///< seconds of game time (6 frames)
    static constexpr float kBrightness = 2.4f; ///< colour factor at the flash's start; colours saturate toward white

    /// Flashes `fighter` (adding the behaviour on its first hit).
    static void On(eng::Entity& fighter);
    /// Starts or restarts the flash.
    void Flash();
    bool Flashing() const { return left_ > 0; }

    void Update() override;
    void OnDisable() override;

private:
    struct Lit {
        eng::Ref<eng::Sprite> sprite;
        eng::Color own;  ///< its colour before the flash
    };
    void Apply(float k);
    void Restore();

    std::vector<Lit> lit_;
    float left_ = 0;
};
