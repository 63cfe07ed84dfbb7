#include "engine/input/PointerInput.h"

#include "engine/input/SdlEvent.h"
#include "engine/ui/UiSystem.h"

namespace eng {

bool PointerInput::Handle(const PlatformEvent& pe, UiSystem& ui, int width, int height) {
    const SDL_Event& e = pe.sdl;
    switch (e.type) {
        case SDL_MOUSEMOTION:
            hover_ = Vec2{static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.button != SDL_BUTTON_LEFT) return true;
            const Vec2 p{static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
            hover_ = p;
            if (e.type == SDL_MOUSEBUTTONDOWN)
                ui.PointerDown(p, width, height);
            else
                ui.PointerUp(p, width, height);
            return true;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_LEAVE) hover_.reset();
            return false;
        default: return false;
    }
}

}  // namespace eng
