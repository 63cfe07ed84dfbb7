#pragma once
// The game's window: "Brawl Street", 1280x720 by default, resizable and
// high-DPI aware, with vsync; F11 or Alt+Enter toggles fullscreen (desktop
// resolution). It owns the SDL renderer drawing into it: accelerated, or the
// software one when asked or when no accelerated one can be made. The game is
// letterboxed at 16:9 inside whatever size the window has.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/input/PlatformEvent.h"

namespace eng {

class ArtLibrary;
class SdlRenderer;

class Window {
public:
    struct Settings {
        std::string title = "Brawl Street";
        int width = 1280, height = 720;  ///< points
        bool software = false;           ///< SDL's software renderer
        bool vsync = true;
        bool fullscreen = false;
    };

    /// Opens the window (starting SDL's video and game-controller parts); nullptr
    /// and a reason when there is no display or SDL fails.
    static std::unique_ptr<Window> Open(const Settings& settings, const ArtLibrary& art, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SdlRenderer& Renderer() { return *renderer_; }

    /// Takes every pending event: acts on its own ones (fullscreen keys, close)
    /// and hands each to `handler`.
    void PumpEvents(const std::function<void(const PlatformEvent&)>& handler);
    bool CloseRequested() const { return closeRequested_; }
    void RequestClose() { closeRequested_ = true; }

    void ToggleFullscreen();
    bool Fullscreen() const;
    /// Size in points, the units of mouse and finger positions.
    int Width() const;
    int Height() const;
    /// Whether this machine reports a touch screen.
    static bool HasTouchScreen();
    /// Pixels per inch of the display the window is on (the denser axis); 0 when unknown.
    float DisplayDpi() const;

private:
    Window() = default;
    void* window_ = nullptr;  // SDL_Window
    std::unique_ptr<SdlRenderer> renderer_;
    bool closeRequested_ = false;
};

}  // namespace eng
