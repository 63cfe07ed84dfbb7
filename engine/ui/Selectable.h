#pragma once
// A widget a click can press: a button or a toggle. Mouse, touch and the
// scripted click by name all go through Press, so they reach the same
// listeners. Nothing here reads game time: it works at time scale 0.

#include "engine/core/Vec.h"
#include "engine/render/Color.h"
#include "engine/scene/Behaviour.h"

namespace eng {

/// A direction focus moves in, as on screen.
enum class NavDirection { Left, Right, Up, Down };

class Selectable : public Behaviour {
public:
    bool interactable = true;  ///< false: clicks do nothing (the widget still shows)

    /// Enabled, on an active entity, and interactable.
    bool CanPress() const { return interactable && IsActiveAndEnabled(); }
    /// Does what a click does; false (and nothing happens) when it cannot be pressed.
    bool Press();
    /// A focused widget's own use of a direction (a slider's left and right);
    /// false leaves it to move the focus.
    virtual bool Move(NavDirection) { return false; }
    /// Where a pointer let go on it, as a fraction of its rect (0..1 each
    /// axis), just before the press.
    virtual void PointAt(Vec2) {}

    Color focusColor{1, 0.82f, 0.25f, 1};  ///< the ring drawn round it while focused

    void Fields(FieldTable& t) override;

protected:
    virtual void OnPress() = 0;
};

}  // namespace eng
