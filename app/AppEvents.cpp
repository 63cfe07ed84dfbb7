/*
 * Turns SDL's life-cycle events into pausing, muting, saving and renderer upkeep. Handle is the
 * one place that acts on them. A script's event is put on SDL's queue by Push, and a headless run
 * then drains the queue into Handle with PumpQueued, so both sources run the same code.
 * StartEventQueue has to come before that in a headless run.
 */
#include "app/AppEvents.h"

#include <SDL.h>

#include "app/App.h"
#include "engine/input/SdlEvent.h"
#include "engine/render/Renderer.h"
#include "game/flow/BaseUi.h"

void AppEvents::SetPlatformHints() {
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_ANDROID_BLOCK_ON_PAUSE, "0");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");  // a resizable window would turn with the phone
}

void AppEvents::StartEventQueue() {
    // Ctrl+C must still end a headless run rather than become an SDL_QUIT nobody reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The hint must be set first, because SDL decides about its signal handlers while this
    // subsystem starts.
    SDL_InitSubSystem(SDL_INIT_EVENTS);
}

void AppEvents::Push(eng::SystemEvent e) {
    auto push = [](Uint32 type) {
        SDL_Event ev{};
        ev.type = type;
        ev.common.timestamp = SDL_GetTicks();
        // SDL copies the event into its queue, so the local may go out of scope.
        SDL_PushEvent(&ev);
    };
    switch (e) {
        case eng::SystemEvent::Background:
            push(SDL_APP_WILLENTERBACKGROUND);
            push(SDL_APP_DIDENTERBACKGROUND);
            break;
        case eng::SystemEvent::Foreground:
            push(SDL_APP_WILLENTERFOREGROUND);
            push(SDL_APP_DIDENTERFOREGROUND);
            break;
        case eng::SystemEvent::LowMemory: push(SDL_APP_LOWMEMORY); break;
        case eng::SystemEvent::RenderReset: push(SDL_RENDER_DEVICE_RESET); break;
    }
}

eng::PlatformEvent AppEvents::BackAsEscape(const eng::PlatformEvent& e) {
    eng::PlatformEvent out = e;
    SDL_Event& ev = out.sdl;
    // Down and up are both changed; otherwise Escape would go down and not come up again. The
    // scancode matters as well as the key symbol, since AdOverlay::Handle reads the scancode.
    if ((ev.type == SDL_KEYDOWN || ev.type == SDL_KEYUP) && ev.key.keysym.scancode == SDL_SCANCODE_AC_BACK) {
        ev.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
        ev.key.keysym.sym = SDLK_ESCAPE;
    }
    return out;
}

bool AppEvents::Handle(const eng::PlatformEvent& e) {
    switch (e.sdl.type) {
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND: EnterBackground(); return true;
        // Taken but not acted on: sound and play resume at the "did" event that follows.
        case SDL_APP_WILLENTERFOREGROUND: return true;
        case SDL_APP_DIDENTERFOREGROUND: EnterForeground(); return true;
        case SDL_APP_LOWMEMORY:
            // Counted even without a renderer, so a headless run's report still shows it.
            ++cacheReleases_;
            if (renderer_) renderer_->ReleaseCaches();
            return true;
        case SDL_RENDER_DEVICE_RESET:
        case SDL_RENDER_TARGETS_RESET:
            ++deviceResets_;
            if (renderer_) renderer_->DeviceReset();
            return true;
        default: return false;
    }
}

void AppEvents::PumpQueued() {
    // Runs until the queue is empty. Handle's answer is ignored, so events of other kinds are
    // dropped here.
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(eng::AsPlatformEvent(e));
}

void AppEvents::EnterBackground() {
    // This also makes backgrounds_ count trips to the background rather than events.
    if (background_) return;  // "will" and "did" both come
    background_ = true;
    ++backgrounds_;
    // A screen already up (the player's pause, the escape panel) holds the
    // game as it is; a finished stage has nothing to pause.
    if (BaseUi* ui = BaseUi::Instance.Get(); ui && ui->ShownScreen() == "none" && !ui->ResultScheduled())
        ui->PauseFor(PauseReason::Background);
    app_.Sound().SetPaused(true);
    app_.SaveSettings();
    if (onBackground_) onBackground_();
}

void AppEvents::EnterForeground() {
    // A return with no departure before it changes nothing, so it cannot unpause sound that
    // something else paused.
    if (!background_) return;
    background_ = false;
    app_.Sound().SetPaused(false);
}
