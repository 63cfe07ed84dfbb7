/*
 * Merges input frames from several sources, picking one value per axis and pooling the keys and
 * events.
 */
#include "engine/input/InputFrame.h"

#include <cmath>

namespace eng {

namespace {

// Values are never added up: 0.3 against -0.8 gives -0.8, and -1 against 1 keeps whichever was
// merged first.
float Stronger(float mine, float theirs) { return std::fabs(theirs) > std::fabs(mine) ? theirs : mine; }

}  // namespace

void InputFrame::Merge(const InputFrame& other) {
    horizontal = Stronger(horizontal, other.horizontal);
    vertical = Stronger(vertical, other.vertical);
    held |= other.held;
    clicks.insert(clicks.end(), other.clicks.begin(), other.clicks.end());
    hostCalls.insert(hostCalls.end(), other.hostCalls.begin(), other.hostCalls.end());
    deviceEvents.insert(deviceEvents.end(), other.deviceEvents.begin(), other.deviceEvents.end());
    system.insert(system.end(), other.system.begin(), other.system.end());
}

}  // namespace eng
