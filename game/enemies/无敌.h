#pragma once
// The road man's invulnerability aura, on the "无敌" effect. Play does
// nothing: the aura is only shown.
//
// Scene fields: "self".

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace eng {
class Entity;
}

class 无敌 : public eng::Behaviour {
public:
    eng::Ref<eng::Entity> self;  ///< the fighter it belongs to

    void Play();

    void Fields(eng::FieldTable& t) override;
    void Messages(eng::MessageTable& t) override;  ///< "Play"
};
