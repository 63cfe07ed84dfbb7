#pragma once

#include <bitset>
#include <string>
#include <vector>

#include "engine/input/Key.h"
#include "engine/input/SystemEvent.h"

namespace eng {

// Everything the input sources report for one frame.
struct InputFrame {
    float horizontal = 0;  // -1 (left) .. 1 (right)
    float vertical = 0;    // -1 (down) .. 1 (up)
    std::bitset<kKeyCount> held;
    std::vector<std::string> clicks;     // entity names clicked this frame
    std::vector<std::string> hostCalls;  // "entity.operation", reverse calls injected this frame
    std::vector<std::string> deviceEvents;  // "focuslost", "padunplugged": the game pauses for them
    std::vector<SystemEvent> system;     // what the system did to the app this frame (scripts)

    bool Held(Key key) const { return held.test(static_cast<std::size_t>(key)); }
    void Hold(Key key) { held.set(static_cast<std::size_t>(key)); }

    // Combines another source's frame into this one: each axis keeps the value
    // of larger magnitude (this one on a tie), keys are OR-ed, events appended.
    void Merge(const InputFrame& other);
};

}  // namespace eng
