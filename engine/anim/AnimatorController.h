#pragma once
// A state machine of clips: bool parameters, states (one clip each), a
// default state and transitions. Loaded by AnimatorLibrary, shared read-only
// by every Animator that uses it.

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimClip.h"
#include "engine/anim/AnimTransition.h"

namespace eng {

struct AnimatorController {
    /// A bool parameter and the value it starts with.
    struct Bool {
        std::string name;
        bool initial = false;
    };

    std::string name;    ///< looked up by this name (the file name without ".json")
    std::string source;  ///< where it was loaded from, for messages
    std::vector<Bool> bools;
    std::vector<AnimClip> states;           ///< in file order
    std::vector<std::string> clipNames;     ///< the states' clip names, in the same order
    int defaultState = 0;                   ///< entered on start and on a controller swap
    std::vector<AnimTransition> transitions;///< checked in file order; the first that holds wins

    /// Index of the state named `name`, or -1.
    int FindState(std::string_view name) const {
        for (size_t i = 0; i < states.size(); ++i)
            if (states[i].name == name) return static_cast<int>(i);
        return -1;
    }
    /// Index of the bool named `name`, or -1.
    int FindBool(std::string_view name) const {
        for (size_t i = 0; i < bools.size(); ++i)
            if (bools[i].name == name) return static_cast<int>(i);
        return -1;
    }
};

}  // namespace eng
