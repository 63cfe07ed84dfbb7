#pragma once
// A widget a click can press: a button or a toggle. Mouse, touch and the
// scripted click by name all go through Press, so they reach the same
// listeners. Nothing here reads game time: it works at time scale 0.

#include "engine/scene/Behaviour.h"

namespace eng {

class Selectable : public Behaviour {
public:
    bool interactable = true;  ///< false: clicks do nothing (the widget still shows)

    /// Enabled, on an active entity, and interactable.
    bool CanPress() const { return interactable && IsActiveAndEnabled(); }
    /// Does what a click does; false (and nothing happens) when it cannot be pressed.
    bool Press();

protected:
    virtual void OnPress() = 0;
};

}  // namespace eng
