#pragma once
// The app's life on a phone, as SDL reports it. Going to the background
// pauses the stage (its pause menu stays up on return until the player
// resumes), holds every sound and saves the settings, since the system may
// end a background app without a word. A lost render device or lost render
// targets have the renderer remake what it drew with; low memory lets its
// kept pictures go. Scripts reach the same path: their system events are
// pushed onto SDL's queue as a device would push them.

#include <functional>

#include "engine/input/PlatformEvent.h"
#include "engine/input/SystemEvent.h"

class App;

namespace eng {
class Renderer;
}

class AppEvents {
public:
    explicit AppEvents(App& app) : app_(app) {}

    /// SDL hints the phone needs before its window opens: landscape only, the
    /// back button comes to the game as a key, and the loop keeps running in
    /// the background (nothing is drawn then) so that every event is handled
    /// on the game's own thread in order.
    static void SetPlatformHints();
    /// Headless runs have no window to start SDL's event queue: starts it alone.
    static void StartEventQueue();
    /// Puts on SDL's queue the events a device sends for `e`.
    static void Push(eng::SystemEvent e);
    /// The Android back button as Escape; any other event as it is.
    static eng::PlatformEvent BackAsEscape(const eng::PlatformEvent& e);

    /// The renderer that lost devices and low memory concern; null: none yet.
    void SetRenderer(eng::Renderer* renderer) { renderer_ = renderer; }
    /// Called on going to the background, after the game's own steps (held
    /// keys and fingers let go, as no release will come).
    void OnBackground(std::function<void()> f) { onBackground_ = std::move(f); }

    /// Acts on a life-cycle event; true when `e` was one, so nothing else takes it.
    bool Handle(const eng::PlatformEvent& e);
    /// Headless: takes every event on SDL's queue through Handle.
    void PumpQueued();

    /// Between going to the background and coming back: the world stands still, nothing is drawn.
    bool InBackground() const { return background_; }
    int DeviceResets() const { return deviceResets_; }
    int CacheReleases() const { return cacheReleases_; }
    int Backgrounds() const { return backgrounds_; }

private:
    void EnterBackground();
    void EnterForeground();

    App& app_;
    eng::Renderer* renderer_ = nullptr;
    std::function<void()> onBackground_;
    bool background_ = false;
    int backgrounds_ = 0;
    int deviceResets_ = 0;
    int cacheReleases_ = 0;
};
