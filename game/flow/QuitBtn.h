#pragma once
// Turns the button on its own entity into "quit the game". Phones have no
// quitting of their own, so there the button hides itself.

#include "engine/scene/Behaviour.h"

class QuitBtn : public eng::Behaviour {
public:
    /// Listens to the entity's button, or hides the entity where quitting is not offered.
    void Start() override;
};
