#pragma once
// Keyboard and pad players in the menus: each frame it reads the Input
// service and works the focus of the screen on top (UiSystem). The axes move
// the focus (once on a push, then repeating while held), Enter presses the
// focused widget, Back or Escape presses the screen's cancel button. A press
// that worked a menu is held back from the game until it is let go, so
// Escape that closes a menu does not open the escape panel, and A that
// resumes does not punch. With no screen on top it leaves the input alone.

#include "engine/ui/Selectable.h"

namespace eng {

class Input;
class UiSystem;

class UiNavigator {
public:
    static constexpr float kPush = 0.5f;          ///< axis travel that counts as a push
    static constexpr float kRepeatDelay = 0.4f;   ///< seconds held before the focus repeats
    static constexpr float kRepeatEvery = 0.12f;  ///< seconds between repeats

    /// One frame of `seconds` (real time; the fixed frame in scripts).
    void Update(Input& input, UiSystem& ui, float seconds);

private:
    bool held_ = false;
    NavDirection direction_ = NavDirection::Down;
    float heldFor_ = 0;
    float nextRepeat_ = 0;
};

}  // namespace eng
