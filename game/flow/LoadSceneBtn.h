#pragma once
// Turns the button on its own entity into a scene loader.
//
// Scene fields: loadScene (the scene a click loads).

#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/FieldTable.h"

class LoadSceneBtn : public eng::Behaviour {
public:
    std::string loadScene;

    /// Listens to the entity's button; an entity without one loads nothing.
    void Start() override;
    void Fields(eng::FieldTable& t) override;
};
