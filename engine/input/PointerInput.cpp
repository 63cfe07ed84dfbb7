/*
 * Feeds mouse and finger events to the UI as presses and releases, and tracks the mouse position
 * for hovering. A finger claims the UI on landing and keeps it until it lifts or the window loses
 * focus. The return value tells the caller whether the event is spent, so false leaves other
 * fingers and window events to someone else.
 */
#include "engine/input/PointerInput.h"

#include "engine/input/SdlEvent.h"
#include "engine/ui/UiSystem.h"

namespace eng {

bool PointerInput::Handle(const PlatformEvent& pe, UiSystem& ui, int width, int height) {
    const SDL_Event& e = pe.sdl;
    switch (e.type) {
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;  // a finger does not hover
            hover_ = Vec2{static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
            const Vec2 p{static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
            // A click updates the hover as well, so it is right even without a motion event before
            // it.
            hover_ = p;
            if (e.type == SDL_MOUSEBUTTONDOWN)
                ui.PointerDown(p, width, height);
            else
                ui.PointerUp(p, width, height);
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;
            const long long id = static_cast<long long>(e.tfinger.fingerId);
            // Finger positions are fractions of the window.
            const Vec2 p{e.tfinger.x * static_cast<float>(width), e.tfinger.y * static_cast<float>(height)};
            if (e.type == SDL_FINGERDOWN) {
                // Refused before anything is stored, so the first finger keeps its claim.
                if (finger_) return false;  // another finger is working the UI
                finger_ = id;
                ui.PointerDown(p, width, height);
                return true;
            }
            // An empty finger_ equals no id, so the lift of a finger that never claimed the UI is
            // passed on too.
            if (finger_ != id) return false;
            finger_.reset();
            ui.PointerUp(p, width, height);
            return true;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_LEAVE) hover_.reset();
            // Its lift may never come (the app sent to the background mid-touch).
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) finger_.reset();
            return false;
        default: return false;
    }
}

}  // namespace eng
