#pragma once
// The imprisoning seal: 0.4 s after it starts it seals every fighter within
// 6 units of where it stands, except `self`. It does not remove itself; its
// template does.
//
// Scene fields: "self".

#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace eng {
class Entity;
}

class 封印 : public eng::Behaviour {
public:
    static constexpr float kDelay = 0.4f;  ///< seconds from start to sealing
    static constexpr float kRange = 6;     ///< straight-line world units

    eng::Ref<eng::Entity> self;  ///< the fighter the seal spares, or none

    void Start() override;
    void Fields(eng::FieldTable& t) override;

    eng::Routine Imprison();
};
