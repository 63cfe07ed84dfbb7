/*
 * Wraps one SDL window together with the renderer that draws into it. Open starts SDL, makes the
 * window and then its renderer, and gives back nothing if any of these fails. Afterwards
 * PumpEvents drains SDL's queue, handling close and fullscreen keys itself, while the remaining
 * calls ask SDL afresh rather than keep copies.
 */
#include "engine/render/Window.h"

#include <SDL.h>

#include <algorithm>

#include "engine/input/SdlEvent.h"
#include "engine/render/SdlRenderer.h"

namespace eng {

namespace {
SDL_Window* Win(void* w) { return static_cast<SDL_Window*>(w); }
}  // namespace

std::unique_ptr<Window> Window::Open(const Settings& s, const ArtLibrary& art, std::string& error) {
    // Set before the video system starts, because SDL reads the DPI hint at that point.
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");  // fullscreen stays up behind a dialog
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start the video system: ") + SDL_GetError();
        return nullptr;
    }
    // A machine without gamepad support still plays with keys and touch.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (s.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* w = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width,
                                     s.height, flags);
    if (!w) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(w, 320, 180);
    // From here the Window owns the SDL window, so a renderer that fails below still gets it
    // destroyed on return.
    std::unique_ptr<Window> win(new Window());
    win->window_ = w;
    win->renderer_ = SdlRenderer::ForWindow(SDL_GetWindowID(w), s.software, s.vsync, art, error);
    if (!win->renderer_) return nullptr;
    return win;
}

Window::~Window() {
    renderer_.reset();  // the renderer goes before its window
    if (window_) SDL_DestroyWindow(Win(window_));
}

void Window::PumpEvents(const std::function<void(const PlatformEvent&)>& handler) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) closeRequested_ = true;
        // Key repeats are skipped, or holding F11 would flip the mode over and over.
        if (e.type == SDL_KEYDOWN && !e.key.repeat) {
            const SDL_Keycode k = e.key.keysym.sym;
            const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
            if (k == SDLK_F11 || (alt && (k == SDLK_RETURN || k == SDLK_KP_ENTER))) ToggleFullscreen();
        }
        // Events acted on above are passed on too, so the handler also sees the quit and the
        // fullscreen keys.
        handler(AsPlatformEvent(e));
    }
}

void Window::ToggleFullscreen() {
    SDL_SetWindowFullscreen(Win(window_), Fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// SDL's desktop flag contains the plain fullscreen bit, so either kind of fullscreen counts.
bool Window::Fullscreen() const { return (SDL_GetWindowFlags(Win(window_)) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

int Window::Width() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(Win(window_), &w, &h);
    return w;
}

int Window::Height() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(Win(window_), &w, &h);
    return h;
}

float Window::DisplayDpi() const {
    float diagonal = 0, horizontal = 0, vertical = 0;
    const int display = SDL_GetWindowDisplayIndex(Win(window_));
    if (display < 0 || SDL_GetDisplayDPI(display, &diagonal, &horizontal, &vertical) != 0) return 0;
    return std::max(horizontal, vertical);
}

// Only direct devices count, those touched on the display itself; a trackpad does not.
bool Window::HasTouchScreen() {
    for (int i = 0; i < SDL_GetNumTouchDevices(); ++i)
        if (SDL_GetTouchDeviceType(SDL_GetTouchDevice(i)) == SDL_TOUCH_DEVICE_DIRECT) return true;
    return false;
}

}  // namespace eng
