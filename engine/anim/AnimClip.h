#pragma once
// One state of an animator controller and the clip it plays. A controller
// holds timing and events only; how a clip looks lives in the art, keyed by
// the same clip name, so gameplay timing and drawing can change apart.

#include <string>
#include <vector>

#include "engine/scene/MessageTable.h"

namespace eng {

struct AnimClip {
    /// An operation called by name on the entity when the clip time crosses `time`.
    struct Event {
        float time = 0;   ///< seconds from the clip's start, within 0..length
        std::string op;   ///< operation name, looked up in the entity's MessageTables
        MessageArg arg;   ///< none, float, int or string
    };

    std::string name;           ///< the state's name, which is also its clip's name
    float length = 0;           ///< seconds at speed 1; 0 only for a held, non-looping pose
    bool loop = false;          ///< wraps at the end; otherwise holds its last frame
    float speed = 1;            ///< this state's playback factor, times the animator's speed
    std::string draw;           ///< opaque drawing data for the renderer (JSON text), often empty
    std::vector<Event> events;  ///< sorted by time; equal times keep file order
};

}  // namespace eng
