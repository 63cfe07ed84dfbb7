#pragma once
// Fading copies left behind a fighter in fast flight: every 0.02 s, while the
// fighter is unsealed, flying and at RunSpeed 13 or more, a copy of `shadow`
// appears at the fighter (0.01 farther in z), fades out over 0.1 s, is
// mirrored when the fighter's Direction.x is exactly -1, and goes after 0.2 s.
//
// Sits on a fighter (Base); a missing fighter or shadow is a set-up error.
// Scene fields: "shadow".

#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/FieldTable.h"

class 残影 : public eng::Behaviour {
public:
    static constexpr float kMinSpeed = 13;       ///< RunSpeed from which copies appear
    static constexpr float kDepthOffset = 0.01f;  ///< copies sit this much farther than the fighter
    static constexpr float kFadeTime = 0.1f;
    static constexpr float kLifetime = 0.2f;
    static constexpr float kInterval = 0.02f;

    eng::TemplateRef shadow = nullptr;  ///< the copy; its root carries a sprite

    /// Throws std::runtime_error without a fighter on the entity or without a shadow.
    void Start() override;
    void Fields(eng::FieldTable& t) override;

private:
    eng::Routine Trail();
};
