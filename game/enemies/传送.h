#pragma once
// The teleport flash: it fades in (its sprite's "_Fade" to 1 over 0.5 s) as
// it starts, turned a quarter turn when 翻转 is set. A user that wants it to
// appear from nothing sets "_Fade" to 0 first. Its users remove it.
//
// Scene fields: "翻转".

#include "engine/scene/Behaviour.h"

class 传送 : public eng::Behaviour {
public:
    static constexpr float kFadeIn = 0.5f;  ///< seconds

    bool 翻转 = false;  ///< turn the flash by 90 degrees

    void Start() override;
    void Fields(eng::FieldTable& t) override;
};
