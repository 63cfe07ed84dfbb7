#pragma once
// The line of the pause menu that says why the game stopped by itself (the
// window lost focus, the controller was unplugged); empty for the pause
// button. Nothing resumes by itself: the line asks the player to.
//
// Scene fields: focusLost, padUnplugged, background (texts).

#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/FieldTable.h"

class PauseReasonLine : public eng::Behaviour {
public:
    std::string focusLost;
    std::string padUnplugged;
    std::string background;

    void Update() override;
    void Fields(eng::FieldTable& t) override;
};
