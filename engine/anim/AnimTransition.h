#pragma once
// A transition between two states of a controller, taken when its bool
// conditions hold (and, if it has one, once the clip has played far enough).

#include <vector>

namespace eng {

struct AnimTransition {
    static constexpr int kAnyState = -1;  ///< `from` value: leaves whatever state is playing

    /// Holds when the bool parameter `param` equals `is`.
    struct Condition {
        int param = 0;  ///< index into AnimatorController::bools
        bool is = true;
    };

    int from = kAnyState;  ///< state index, or kAnyState
    int to = 0;            ///< state index
    std::vector<Condition> conditions;  ///< all must hold; none means "always"
    float exitTime = -1;   ///< normalized time (1 = one whole clip) to reach first; < 0 for none
    bool toSelf = false;   ///< may restart the state it leaves (matters for kAnyState)

    bool HasExitTime() const { return exitTime >= 0; }
};

}  // namespace eng
