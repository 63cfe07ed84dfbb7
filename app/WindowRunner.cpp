/*
 * Runs the game in a window: each pass applies the display settings, pushes any script input as
 * SDL events, hands events to the input handlers, steps the app, then draws, saves due screenshots
 * and presents. ScriptPlayer turns script frames into key and mouse events, so they go through the
 * same handlers as a player's. The input sources, renderer and callback are locals that the
 * longer-lived App points to, so RunWindow detaches them before it returns normally.
 */
#include "app/WindowRunner.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>

#include "app/App.h"
#include "app/FrameStats.h"
#include "app/ScreenshotPlan.h"
#include "app/WindowSettings.h"
#include "engine/input/GamepadInput.h"
#include "engine/input/KeyboardInput.h"
#include "engine/input/PointerInput.h"
#include "engine/input/SdlEvent.h"
#include "engine/input/TouchControls.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Window.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiViewport.h"

namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

constexpr double kScriptFrame = 1.0 / 60.0;

// Plays an input script as a player would: key presses and releases, and
// clicks at the centre of the named button, all pushed as SDL events.
class ScriptPlayer {
public:
    ScriptPlayer(eng::ScriptedInput& script, App& app, eng::Window& window)
        : script_(script), app_(app), window_(window) {}

    /// Pushes the events of the coming frame.
    void Feed() {
        // Feed runs once per loop pass, before the events are pumped, so what it pushes is handled
        // in time for that pass's step.
        eng::InputFrame f;
        script_.Poll(f);
        // The keys bound now, so a script plays the same whatever the player remapped.
        const eng::Bindings& binds = app_.World().Inputs().Binds();
        // Only the first key bound to an action is pressed. An action with no keyboard key is
        // skipped, so the script's token for it has no effect.
        auto bound = [&](eng::Action a, bool down) {
            const auto& codes = binds.Codes(eng::Device::Keyboard, a);
            if (!codes.empty()) Key(static_cast<SDL_Scancode>(codes.front()), down);
        };
        // A key is only up or down, so an axis counts as pressed past one half: h=0.6 holds Right,
        // h=0.5 holds nothing, and the strength of the axis is lost.
        bound(eng::Action::Right, f.horizontal > 0.5f);
        bound(eng::Action::Left, f.horizontal < -0.5f);
        bound(eng::Action::Up, f.vertical > 0.5f);
        bound(eng::Action::Down, f.vertical < -0.5f);
        bound(eng::Action::Run, f.Held(eng::Key::LeftShift));
        bound(eng::Action::Attack1, f.Held(eng::Key::J));
        bound(eng::Action::Attack2, f.Held(eng::Key::K));
        bound(eng::Action::Grab, f.Held(eng::Key::L));
        bound(eng::Action::Pause, f.Held(eng::Key::Escape));
        bound(eng::Action::Shield, f.Held(eng::Key::I));
        bound(eng::Action::Mute, f.Held(eng::Key::M));
        // Enter and Back use fixed keys here, not the player's bindings.
        Key(SDL_SCANCODE_RETURN, f.Held(eng::Key::Enter));
        Key(SDL_SCANCODE_BACKSPACE, f.Held(eng::Key::Back));
        // Host answers and device events go straight to the app, ahead of the key events that are
        // still waiting in the queue.
        for (const std::string& call : f.hostCalls) app_.HostAnswer(call);
        for (const std::string& event : f.deviceEvents) app_.DeviceLost(event);
        for (eng::SystemEvent e : f.system) AppEvents::Push(e);
        for (const std::string& name : f.clicks) Click(name);
    }

private:
    void Key(SDL_Scancode sc, bool down) {
        // A key not seen before starts as up, since the map creates it as false. Only changes are
        // pushed: J held for 30 frames gives one key-down, then one key-up on the first frame
        // without it.
        bool& was = held_[sc];
        if (was == down) return;
        was = down;
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = sc;
        e.key.keysym.sym = SDL_GetKeyFromScancode(sc);
        e.key.windowID = 0;
        SDL_PushEvent(&e);
    }

    void Click(const std::string& name) {
        AdOverlay* ads = app_.Adverts();
        // The advert's own button names are looked up first. Such a click fails unless an advert
        // covers the screen, and any other name fails while one does.
        if (const auto rect = AdOverlay::ButtonRect(name)) {
            if (!ads || !ads->Covering()) Fail(eng::UiClickError(name, 0).what());
            // The advert's rect is in the letterboxed UI's units, so its centre is mapped back to
            // window units before the click is pushed.
            const eng::UiViewport vp = eng::UiViewport::Letterbox(window_.Width(), window_.Height());
            PushClick(vp.ToWindow(rect->Center()));
            return;
        }
        if (ads && ads->Covering()) Fail("'" + name + "' is under the advert on show");
        const eng::Selectable* target = nullptr;
        int count = 0;
        // Two selectables in a row on the same entity count once, because the test compares with
        // the last match. The name must lead to exactly one: 0 means no such button, 2 or more
        // means the name is ambiguous, and both end the run.
        for (eng::Selectable* s : app_.Ui().ActiveSelectables())
            if (s->entity().Name() == name && (!target || &target->entity() != &s->entity())) target = s, ++count;
        if (count != 1) Fail(eng::UiClickError(name, count).what());
        const auto* rt = target->entity().Get<eng::RectTransform>();
        if (!rt) throw RunError("button '" + name + "' has no rect to click");
        // The rect is laid out with the window's size, not the renderer's, because mouse events
        // carry window units.
        PushClick(rt->ScreenRect(window_.Width(), window_.Height()).Center());
    }

    // Puts the script's file name and current line before the message, as in "run.txt:12: ...", so
    // the failing step can be found.
    [[noreturn]] void Fail(const std::string& what) const {
        throw RunError(script_.FileName() + ":" + std::to_string(script_.CurrentLine()) + ": " + what);
    }

    // A left click at `c`, window units.
    static void PushClick(eng::Vec2 c) {
        // Press and release go into the queue together, so the whole click is handled in one pass.
        // The position loses its fraction: 100.7 becomes 100.
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = static_cast<Sint32>(c.x);
            e.button.y = static_cast<Sint32>(c.y);
            SDL_PushEvent(&e);
        }
    }

    eng::ScriptedInput& script_;
    App& app_;
    eng::Window& window_;
    std::map<SDL_Scancode, bool> held_;
};

}  // namespace

// A nonzero status makes main return at once, without calling Shutdown. A RunError thrown from the
// loop ends in main's handler, which also skips Shutdown.
int RunWindow(App& app, const Options& options) {
    eng::Window::Settings settings;
    settings.software = options.software;
    AppEvents::SetPlatformHints();
    std::string error;
    std::unique_ptr<eng::Window> window = eng::Window::Open(settings, app.Content()->Art(), error);
    if (!window) {
        std::fprintf(stderr, "brawlstreet: %s (use --headless to run without a display)\n", error.c_str());
        return 2;
    }
    eng::SdlRenderer& renderer = window->Renderer();

    eng::Input& input = app.World().Inputs();
    eng::KeyboardInput keyboard(&input.Binds());
    eng::GamepadInput gamepad(&input.Binds());
    eng::TouchControls touch;
    eng::PointerInput pointer;
    WindowSettings shown(options.touch || eng::TouchControls::ShownByDefault(SDL_GetPlatform(), eng::Window::HasTouchScreen()));
    // Applied once before the loop too, so the stored display settings are in force before the
    // first event is read.
    shown.Apply(app.World().Settings(), *window, touch);
    touch.mouseDrives = options.touch;
    touch.ui = &app.Ui();  // menu buttons in the stick's corner stay pressable
    app.Events().SetRenderer(&renderer);
    // Without this, a key or finger held when the app leaves the screen would stay down if its
    // release never arrived. The callback captures locals by reference, so it is cleared at the
    // end.
    app.Events().OnBackground([&] {
        keyboard.ReleaseAll();
        touch.ReleaseAll();
    });
    input.AddSource(&keyboard);
    input.AddSource(&gamepad);
    input.AddSource(&touch);

    // A script goes through the event path; it no longer feeds the input directly.
    std::unique_ptr<ScriptPlayer> player;
    // From here on, a non-null player also means script mode: fixed frame times, no pause on lost
    // focus and no idle delay in the background.
    if (eng::ScriptedInput* script = app.Script()) {
        input.RemoveSource(script);
        player = std::make_unique<ScriptPlayer>(*script, app, *window);
    }

    const ScreenshotPlan plan(options.screenshots);
    FrameStats stats;
    eng::ScreenOverlay overlay;
    // Shared by the loop and the end-of-run screenshots. It draws but does not present, so the
    // picture can still be saved afterwards.
    auto draw = [&] {
        const int w = renderer.Width(), h = renderer.Height();
        touch.FitToDisplay(window->DisplayDpi(), w, h);
        touch.BuildOverlay(overlay, w, h);
        eng::FrameInfo info;
        info.ui = &app.Ui();
        info.overlay = &overlay;
        // With a window 800 points wide and an output of 1600 pixels, kx is 2 and a pointer at x
        // 100 is drawn at 200. The max keeps a zero-sized window from dividing by zero.
        if (auto hover = pointer.Hover()) {
            // Mouse positions are in points; a high-DPI output has more pixels.
            const float kx = static_cast<float>(w) / static_cast<float>(std::max(1, window->Width()));
            const float ky = static_cast<float>(h) / static_cast<float>(std::max(1, window->Height()));
            info.pointer = eng::Vec2{hover->x * kx, hover->y * ky};
        }
        // Build must get the pointer before it is reset, so that the advert's own buttons can
        // still react to it.
        if (AdOverlay* ads = app.Adverts()) {
            ads->Build(overlay, w, h, info.pointer);
            if (ads->Covering()) info.pointer.reset();  // no game button lights up under the panel
        }
        renderer.Draw(app.World(), info);
    };
    auto save = [&](const std::vector<std::string>& files) {
        for (const std::string& f : files) {
            std::string err;
            if (!renderer.SaveScreenshot(f, err)) throw RunError(err);
        }
    };

    auto last = Clock::now();
    while (true) {
        const auto t0 = Clock::now();
        shown.Apply(app.World().Settings(), *window, touch);
        if (player) player->Feed();
        // The first handler that takes an event ends its journey, so the order is the priority:
        // app events, advert, touch controls, menu pointer, keyboard, gamepad. The app sees the
        // raw event; the others get it after BackAsEscape.
        window->PumpEvents([&](const eng::PlatformEvent& raw) {
            if (app.Events().Handle(raw)) return;
            const eng::PlatformEvent e = AppEvents::BackAsEscape(raw);
            const int w = window->Width(), h = window->Height();
            if (AdOverlay* ads = app.Adverts(); ads && ads->Handle(e, w, h)) return;
            if (touch.Handle(e, w, h)) return;
            if (pointer.Handle(e, app.Ui(), w, h)) return;
            if (keyboard.Handle(e)) return;
            if (gamepad.Handle(e)) {
                if (gamepad.LastChange() == eng::GamepadInput::Change::LastUnplugged) app.DeviceLost("padunplugged");
                return;
            }
            if (e.sdl.type == SDL_WINDOWEVENT && e.sdl.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Releases that happen while another window has the focus may not arrive here, so
                // held keys are let go now.
                keyboard.ReleaseAll();
                // A script plays on whatever has the focus (the CI window test).
                if (!player) app.DeviceLost("focuslost");
            }
        });
        if (window->CloseRequested()) break;
        const double real = std::chrono::duration<double>(t0 - last).count();
        last = t0;
        // A recorded run steps fixed frames too, so its replay plays the same.
        const double dt = (player || options.recordFile) ? kScriptFrame : std::clamp(real, 0.0, 1.0 / 3.0);
        const auto t1 = Clock::now();
        // When the run is over the loop leaves before drawing, so pictures of the last frame are
        // made after it.
        if (!app.Step(dt)) break;
        // last was already updated above, so time spent in the background does not pile up into
        // one long frame on return.
        if (app.Events().InBackground()) {
            // No surface to draw on; a phone's loop idles until it is back.
            if (!player) SDL_Delay(50);
            continue;
        }
        const auto t2 = Clock::now();
        draw();
        const auto t3 = Clock::now();
        stats.FirstFrame();
        // Saved before Present, because SDL treats the back buffer's contents as invalid once it
        // has been presented.
        save(plan.FilesAt(app.FramesRun()));
        renderer.Present();
        // The three times are the step, the drawing, and the whole pass, which also takes in
        // events, screenshots and Present.
        stats.Add(Ms(t1, t2), Ms(t2, t3), Ms(t0, Clock::now()));
    }
    // Draws the final state again, since the last picture may already have been presented, and
    // numbers the files with the frames actually run.
    if (const auto atEnd = plan.FilesAtEnd(app.FramesRun()); !atEnd.empty()) {
        draw();
        save(atEnd);
    }
    // The app outlives this function and main still calls Shutdown on it, so nothing in it may go
    // on pointing at these locals.
    app.Events().SetRenderer(nullptr);
    app.Events().OnBackground(nullptr);
    input.RemoveSource(&keyboard);
    input.RemoveSource(&gamepad);
    input.RemoveSource(&touch);
    if (options.stats)
        std::printf("%s\n",
                    stats.Summary(renderer.Name(), renderer.Width(), renderer.Height(), renderer.CacheSummary()).c_str());
    return 0;
}
