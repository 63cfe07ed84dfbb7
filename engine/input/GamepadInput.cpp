/*
 * Opens controllers as SDL reports them and turns their buttons, sticks and triggers into one
 * frame of input. Handle takes events as they come: it keeps the list of open pads, offers presses
 * to a waiting binding capture and notes taps. Poll reads the live state of each pad, adds the
 * noted taps, merges the pads and masks out keys that are held back. A tap noted by Handle lasts
 * until the next Poll, which clears it.
 */
#include "engine/input/GamepadInput.h"

#include <algorithm>
#include <cmath>

#include "engine/input/InputFrame.h"
#include "engine/input/SdlEvent.h"

namespace eng {

namespace {
SDL_GameController* Ctl(void* p) { return static_cast<SDL_GameController*>(p); }
}  // namespace

GamepadInput::~GamepadInput() {
    for (Pad& p : pads_) SDL_GameControllerClose(Ctl(p.controller));
}

float GamepadInput::ApplyDeadZone(float v) {
    const float a = std::fabs(v);
    if (a <= kDeadZone) return 0;
    // Rescaling makes the output start at 0 at the edge of the dead zone instead of jumping to
    // 0.25. For -0.625: (0.625 - 0.25) / 0.75 = 0.5, and the sign is put back to give -0.5.
    return std::copysign(std::min(1.0f, (a - kDeadZone) / (1 - kDeadZone)), v);
}

bool GamepadInput::Handle(const PlatformEvent& pe) {
    const SDL_Event& e = pe.sdl;
    lastChange_ = Change::None;
    if (e.type == SDL_CONTROLLERDEVICEADDED) {
        if (!SDL_IsGameController(e.cdevice.which)) return true;
        SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
        if (!c) return true;
        const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
        // SDL reports pads present at start-up as arrivals too; open each once.
        if (std::any_of(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.instance == id; })) {
            // SDL counts opens of the same controller, so this drops just the extra reference and
            // the stored handle stays valid.
            SDL_GameControllerClose(c);
            return true;
        }
        pads_.push_back({c, id});
        lastChange_ = Change::Plugged;
        return true;
    }
    if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
        // On removal SDL gives the joystick instance id, whereas on arrival the same field is a
        // device index; hence the id stored with each pad.
        for (auto it = pads_.begin(); it != pads_.end(); ++it)
            if (it->instance == e.cdevice.which) {
                SDL_GameControllerClose(Ctl(it->controller));
                pads_.erase(it);
                lastChange_ = pads_.empty() ? Change::LastUnplugged : Change::Unplugged;
                break;
            }
        return true;
    }
    if (e.type == SDL_CONTROLLERBUTTONDOWN && bindings_->Offer(Device::Pad, e.cbutton.button)) {
        // Marks every key, not just the bound one; the next Poll narrows the marks to keys
        // actually held.
        heldBack_.set();  // the pressed button binds; it neither plays nor works the menu
        return true;
    }
    if (e.type == SDL_CONTROLLERBUTTONDOWN && e.cbutton.button < tapped_.size()) tapped_.set(e.cbutton.button);
    return false;
}

void GamepadInput::Poll(InputFrame& into) {
    InputFrame all;
    for (const Pad& p : pads_) {
        SDL_GameController* c = Ctl(p.controller);
        auto button = [&](int b) {
            const bool tapped = b >= 0 && static_cast<std::size_t>(b) < tapped_.size() && tapped_.test(static_cast<std::size_t>(b));
            return tapped || SDL_GameControllerGetButton(c, static_cast<SDL_GameControllerButton>(b)) != 0;
        };
        auto axis = [&](SDL_GameControllerAxis a) { return SDL_GameControllerGetAxis(c, a) / 32767.0f; };
        std::array<bool, kActionCount> actions{};
        for (const Bindings::ActionInfo& i : Bindings::Actions())
            for (int code : bindings_->Codes(Device::Pad, i.action))
                if (button(code)) actions[static_cast<std::size_t>(i.action)] = true;
        if (axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT) > 0.5f || axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > 0.5f)
            actions[static_cast<std::size_t>(Action::Run)] = true;
        InputFrame pad;
        Bindings::Drive(actions, pad);
        // The stick moves unless a button already does.
        if (pad.horizontal == 0) pad.horizontal = ApplyDeadZone(axis(SDL_CONTROLLER_AXIS_LEFTX));
        if (pad.vertical == 0) pad.vertical = -ApplyDeadZone(axis(SDL_CONTROLLER_AXIS_LEFTY));  // SDL's y grows downwards
        if (button(SDL_CONTROLLER_BUTTON_A)) pad.Hold(Key::Enter);
        if (button(SDL_CONTROLLER_BUTTON_B)) pad.Hold(Key::Back);
        all.Merge(pad);
    }
    // Cleared after the loop, since all pads share the one set of taps.
    tapped_.reset();
    heldBack_ &= all.held;  // a key let go is given back
    all.held &= ~heldBack_;
    // Has to follow the narrowing of heldBack_: emptying the keys first would forget those still
    // down. The axes still pass.
    if (bindings_->Capturing(Device::Pad)) all.held.reset();  // the pad waits for its binding
    into.Merge(all);
}

void GamepadInput::Rumble(float strength, float seconds) {
    const auto level = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 0xFFFF);
    const auto ms = static_cast<Uint32>(std::max(0.0f, seconds) * 1000);
    for (const Pad& p : pads_) SDL_GameControllerRumble(Ctl(p.controller), level, level, ms);
}

}  // namespace eng
