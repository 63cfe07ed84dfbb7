#pragma once
// Fading copies trailing the dashing motorbike: every 0.02 s, while the
// fighter is unsealed and its carbrain is not holding still, a copy of
// `shadow` appears at the bike, fades out over 0.5 s, is mirrored when the
// fighter's Direction.x is exactly -1, and goes after 1 s.
//
// Sits on the motorbike: a missing fighter, carbrain or shadow is a set-up error.
// Scene fields: "shadow".

#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/FieldTable.h"

class AfterImageComponent : public eng::Behaviour {
public:
    static constexpr float kFadeTime = 0.5f;
    static constexpr float kLifetime = 1;
    static constexpr float kInterval = 0.02f;

    eng::TemplateRef shadow = nullptr;  ///< the copy; its root carries a sprite

    /// Throws std::runtime_error without a fighter or a carbrain on the entity, or without a shadow.
    void Start() override;
    void Fields(eng::FieldTable& t) override;

private:
    eng::Routine Trail();
};
