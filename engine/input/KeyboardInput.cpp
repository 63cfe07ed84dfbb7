/*
 * Tracks which keys are down from SDL key events and turns them into actions and menu keys once
 * per frame. Handle filters events and records them through Set in two bit sets, one for keys down
 * now and one for presses since the last poll. Poll reads both through HeldThisFrame and then
 * clears the presses, so a short tap shows in exactly one frame.
 */
#include "engine/input/KeyboardInput.h"

#include "engine/input/InputFrame.h"
#include "engine/input/SdlEvent.h"

namespace eng {

namespace {

// Scancodes, so the keys sit where they are on any keyboard layout.
bool IsConfirm(int sc) { return sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER || sc == SDL_SCANCODE_SPACE; }
bool IsBack(int sc) { return sc == SDL_SCANCODE_BACKSPACE; }

}  // namespace

void KeyboardInput::Set(int scancode, bool down) {
    if (scancode < 0 || scancode >= kScancodes) return;
    held_.set(static_cast<std::size_t>(scancode), down);
    if (down) tapped_.set(static_cast<std::size_t>(scancode));
}

bool KeyboardInput::Held(int scancode) const {
    return scancode >= 0 && scancode < kScancodes && held_.test(static_cast<std::size_t>(scancode));
}

bool KeyboardInput::Handle(const PlatformEvent& pe) {
    const SDL_Event& e = pe.sdl;
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // Returns false afterwards, so the focus event is still open to other handlers.
        ReleaseAll();  // a key let go in another window would stay held
        return false;
    }
    if (e.type != SDL_KEYDOWN && e.type != SDL_KEYUP) return false;
    const int sc = e.key.keysym.scancode;
    // Auto-repeats are not offered, so a key already down when the capture starts does not bind
    // itself. A taken press returns before Set and is not recorded as held.
    if (e.type == SDL_KEYDOWN && !e.key.repeat && bindings_->Offer(Device::Keyboard, sc)) return true;
    // Alt+Enter is the window's fullscreen key, not a menu's confirm.
    if (e.type == SDL_KEYDOWN && IsConfirm(sc) && sc != SDL_SCANCODE_SPACE && (e.key.keysym.mod & KMOD_ALT) &&
        !bindings_->ActionOf(Device::Keyboard, sc))
        return false;
    if (!bindings_->ActionOf(Device::Keyboard, sc) && !IsConfirm(sc) && !IsBack(sc)) return false;
    Set(sc, e.type == SDL_KEYDOWN);
    return true;
}

bool KeyboardInput::HeldThisFrame(int scancode) const {
    return Held(scancode) || (scancode >= 0 && scancode < kScancodes && tapped_.test(static_cast<std::size_t>(scancode)));
}

void KeyboardInput::Poll(InputFrame& into) {
    std::array<bool, kActionCount> actions{};
    // One held code is enough for its action, so A and the left arrow can both drive Left.
    for (const Bindings::ActionInfo& i : Bindings::Actions())
        for (int code : bindings_->Codes(Device::Keyboard, i.action))
            if (HeldThisFrame(code)) actions[static_cast<std::size_t>(i.action)] = true;
    Bindings::Drive(actions, into);
    if (HeldThisFrame(SDL_SCANCODE_RETURN) || HeldThisFrame(SDL_SCANCODE_KP_ENTER) || HeldThisFrame(SDL_SCANCODE_SPACE))
        into.Hold(Key::Enter);
    if (HeldThisFrame(SDL_SCANCODE_BACKSPACE)) into.Hold(Key::Back);
    tapped_.reset();
}

}  // namespace eng
