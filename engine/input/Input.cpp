/*
 * Polls the sources into one frame and answers the game's questions about it. BeginFrame merges
 * the sources and hands the result to Set, which keeps the previous held keys for GetKeyDown, the
 * raw frame for Polled and a masked frame for the other readers.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace eng {

float Input::GetAxis(std::string_view name) const {
    if (name == "Horizontal") return std::clamp(frame_.horizontal, -1.0f, 1.0f);
    if (name == "Vertical") return std::clamp(frame_.vertical, -1.0f, 1.0f);
    return 0;
}

bool Input::GetKey(Key key) const { return frame_.Held(key); }

bool Input::GetKeyDown(Key key) const {
    return frame_.Held(key) && !previousHeld_.test(static_cast<std::size_t>(key));
}

void Input::BeginFrame() {
    InputFrame next;
    for (InputSource* source : sources_) {
        InputFrame own;
        source->Poll(own);
        next.Merge(own);
    }
    Set(next);
}

void Input::Set(const InputFrame& frame) {
    // Must run before frame_ is overwritten, or GetKeyDown would compare a frame with itself.
    previousHeld_ = frame_.held;
    polled_ = frame;
    frame_ = frame;
    heldBack_ &= frame_.held;  // a key let go is given back
    frame_.held &= ~heldBack_;
}

void Input::HoldBackHeld() {
    heldBack_ |= frame_.held;
    frame_.held.reset();
}

void Input::AddSource(InputSource* source) {
    if (source && std::find(sources_.begin(), sources_.end(), source) == sources_.end())
        sources_.push_back(source);
}

void Input::RemoveSource(InputSource* source) {
    sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

void Input::Rumble(float strength, float seconds) {
    strength = std::clamp(strength, 0.0f, 1.0f);
    // The negated test also turns away a NaN duration.
    if (strength <= 0 || !(seconds > 0)) return;
    for (InputSource* source : sources_) source->Rumble(strength, seconds);
}

}  // namespace eng
