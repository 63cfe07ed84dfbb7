#include "engine/input/KeyboardInput.h"

#include "engine/input/InputFrame.h"
#include "engine/input/SdlEvent.h"

namespace eng {

namespace {

using Button = KeyboardInput::Button;

// Scancodes, so the keys sit where they are on any keyboard layout.
bool ButtonOf(SDL_Scancode sc, Button& out) {
    switch (sc) {
        case SDL_SCANCODE_LEFT: out = Button::Left; return true;
        case SDL_SCANCODE_RIGHT: out = Button::Right; return true;
        case SDL_SCANCODE_UP: out = Button::Up; return true;
        case SDL_SCANCODE_DOWN: out = Button::Down; return true;
        case SDL_SCANCODE_A: out = Button::A; return true;
        case SDL_SCANCODE_D: out = Button::D; return true;
        case SDL_SCANCODE_W: out = Button::W; return true;
        case SDL_SCANCODE_S: out = Button::S; return true;
        case SDL_SCANCODE_LSHIFT: out = Button::LeftShift; return true;
        case SDL_SCANCODE_J: out = Button::J; return true;
        case SDL_SCANCODE_K: out = Button::K; return true;
        case SDL_SCANCODE_L: out = Button::L; return true;
        case SDL_SCANCODE_ESCAPE: out = Button::Escape; return true;
        case SDL_SCANCODE_I: out = Button::I; return true;
        case SDL_SCANCODE_M: out = Button::M; return true;
        default: return false;
    }
}

}  // namespace

bool KeyboardInput::Handle(const PlatformEvent& pe) {
    const SDL_Event& e = pe.sdl;
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        ReleaseAll();  // a key let go in another window would stay held
        return false;
    }
    if (e.type != SDL_KEYDOWN && e.type != SDL_KEYUP) return false;
    Button b;
    if (!ButtonOf(e.key.keysym.scancode, b)) return false;
    Set(b, e.type == SDL_KEYDOWN);
    return true;
}

void KeyboardInput::Poll(InputFrame& into) {
    auto axis = [&](Button neg1, Button neg2, Button pos1, Button pos2) {
        return static_cast<float>((Held(pos1) || Held(pos2)) ? 1 : 0) -
               static_cast<float>((Held(neg1) || Held(neg2)) ? 1 : 0);
    };
    into.horizontal = axis(Button::Left, Button::A, Button::Right, Button::D);
    into.vertical = axis(Button::Down, Button::S, Button::Up, Button::W);
    if (Held(Button::LeftShift)) into.Hold(Key::LeftShift);
    if (Held(Button::J)) into.Hold(Key::J);
    if (Held(Button::K)) into.Hold(Key::K);
    if (Held(Button::L)) into.Hold(Key::L);
    if (Held(Button::Escape)) into.Hold(Key::Escape);
    if (Held(Button::I)) into.Hold(Key::I);
    if (Held(Button::M)) into.Hold(Key::M);
}

}  // namespace eng
