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
    return std::copysign(std::min(1.0f, (a - kDeadZone) / (1 - kDeadZone)), v);
}

bool GamepadInput::Handle(const PlatformEvent& pe) {
    const SDL_Event& e = pe.sdl;
    if (e.type == SDL_CONTROLLERDEVICEADDED) {
        if (!SDL_IsGameController(e.cdevice.which)) return true;
        SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
        if (!c) return true;
        const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
        // SDL reports pads present at start-up as arrivals too; open each once.
        if (std::any_of(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.instance == id; })) {
            SDL_GameControllerClose(c);
            return true;
        }
        pads_.push_back({c, id});
        return true;
    }
    if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
        for (auto it = pads_.begin(); it != pads_.end(); ++it)
            if (it->instance == e.cdevice.which) {
                SDL_GameControllerClose(Ctl(it->controller));
                pads_.erase(it);
                break;
            }
        return true;
    }
    return false;
}

void GamepadInput::Poll(InputFrame& into) {
    InputFrame all;
    for (const Pad& p : pads_) {
        SDL_GameController* c = Ctl(p.controller);
        auto button = [&](SDL_GameControllerButton b) { return SDL_GameControllerGetButton(c, b) != 0; };
        auto axis = [&](SDL_GameControllerAxis a) { return SDL_GameControllerGetAxis(c, a) / 32767.0f; };
        float h = ApplyDeadZone(axis(SDL_CONTROLLER_AXIS_LEFTX));
        float v = -ApplyDeadZone(axis(SDL_CONTROLLER_AXIS_LEFTY));  // SDL's y grows downwards
        if (button(SDL_CONTROLLER_BUTTON_DPAD_LEFT)) h = -1;
        if (button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) h = 1;
        if (button(SDL_CONTROLLER_BUTTON_DPAD_UP)) v = 1;
        if (button(SDL_CONTROLLER_BUTTON_DPAD_DOWN)) v = -1;
        InputFrame pad;
        pad.horizontal = h;
        pad.vertical = v;
        if (button(SDL_CONTROLLER_BUTTON_A)) pad.Hold(Key::J);
        if (button(SDL_CONTROLLER_BUTTON_B)) pad.Hold(Key::K);
        if (button(SDL_CONTROLLER_BUTTON_X)) pad.Hold(Key::L);
        if (button(SDL_CONTROLLER_BUTTON_Y)) pad.Hold(Key::I);
        if (button(SDL_CONTROLLER_BUTTON_START)) pad.Hold(Key::Escape);
        const bool trigger = axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT) > 0.5f || axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > 0.5f;
        if (button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER) || button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER) || trigger)
            pad.Hold(Key::LeftShift);
        all.Merge(pad);
    }
    heldBack_ &= all.held;  // a key let go is given back
    all.held &= ~heldBack_;
    into.Merge(all);
}

}  // namespace eng
