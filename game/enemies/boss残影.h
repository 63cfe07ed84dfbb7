#pragma once
// Fading copies trailing the boss while it dodges: every 0.01 s (once a
// frame at most), while BossBrain's 正在闪避 is set, a copy of `shadow`
// appears at the boss (0.01 farther in z), fades out over 0.1 s, is mirrored
// when the boss's Direction.x is exactly -1, and goes after 0.5 s.
//
// Sits on the boss: a missing fighter, brain or shadow is a set-up error.
// Scene fields: "shadow".

#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/FieldTable.h"

class boss残影 : public eng::Behaviour {
public:
    static constexpr float kDepthOffset = 0.01f;  ///< copies sit this much farther than the boss
    static constexpr float kFadeTime = 0.1f;
    static constexpr float kLifetime = 0.5f;
    static constexpr float kInterval = 0.01f;

    eng::TemplateRef shadow = nullptr;  ///< the copy; its root carries a sprite

    /// Throws std::runtime_error without a fighter or a BossBrain on the entity, or without a shadow.
    void Start() override;
    void Fields(eng::FieldTable& t) override;

private:
    eng::Routine Trail();
};
