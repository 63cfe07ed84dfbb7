#pragma once
// The application around the world: content, services, the frame loop and
// the end-of-run report. main() drives it; tests drive it too.

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/AdOverlay.h"
#include "app/AppEvents.h"
#include "app/GameContent.h"
#include "app/Options.h"
#include "app/Recorder.h"
#include "engine/audio/Audio.h"
#include "engine/input/ScriptedInput.h"
#include "engine/scene/World.h"
#include "engine/ui/UiNavigator.h"
#include "engine/ui/UiSystem.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/player/PlayerWarp.h"

/// A failure of the run the user caused (bad script click, bad content); exit status 2.
struct RunError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class App {
public:
    explicit App(Options options);
    ~App();

    /// Sets up content and services and loads the first scene. Throws on set-up errors.
    void Init();
    /// Runs one frame of `dt` seconds (the window passes real time); false once the run is over.
    bool Step(double dt = 1.0 / 60.0);
    /// Writes the report, saves settings.
    void Shutdown();
    /// Puts the master volume into the setting store and writes the store.
    void SaveSettings();

    eng::World& World() { return *world_; }
    eng::Audio& Sound() { return audio_; }
    int FramesRun() const { return framesRun_; }
    /// The loaded content (art for the renderer); null before Init.
    const GameContent* Content() const { return content_.get(); }
    eng::UiSystem& Ui() { return *ui_; }
    /// The --input script, or null.
    eng::ScriptedInput* Script() { return script_ ? &*script_ : nullptr; }
    /// The window lost focus ("focuslost") or the only pad went ("padunplugged"):
    /// the next frame opens the pause menu, unless time already stands still.
    void DeviceLost(const std::string& event);
    /// A host's reverse call, "entity.operation", from outside the input (a
    /// window playing a script); a recording keeps it.
    void HostAnswer(const std::string& call);
    /// The advert simulator's overlay (--ads simulate), or null.
    AdOverlay* Adverts() { return adOverlay_ ? &*adOverlay_ : nullptr; }
    /// Background, foreground, low memory and lost render devices.
    AppEvents& Events() { return events_; }

private:
    void FeedScriptEvents();
    void StartRecording(const std::string& scene);
    /// Gives the recorder this frame's input and the clicks made outside it.
    void Record(const std::vector<std::string>& deviceEvents);
    void PauseForDevices(const std::vector<std::string>& events);
    /// A script's click at the current line and frame that cannot be carried out.
    RunError ClickError(const std::string& what) const;
    void WriteReport() const;

    Options options_;
    eng::Audio audio_;  // null backend headless; outlives the world
    std::unique_ptr<GameContent> content_;
    std::unique_ptr<eng::World> world_;
    std::unique_ptr<eng::UiSystem> ui_;
    eng::UiNavigator navigator_;  ///< keys and pads in the menus
    std::optional<eng::ScriptedInput> script_;
    std::optional<AdOverlay> adOverlay_;
    std::optional<AutoPlayer> bot_;   ///< --autoplay
    std::optional<PlayerWarp> warp_;  ///< --warp, until the player has been placed
    std::vector<std::string> deviceEvents_;  ///< from the window, for the next frame
    std::unique_ptr<Recorder> recorder_;     ///< --record
    std::vector<std::string> pointerClicks_; ///< pressed by the pointer since the last frame
    std::vector<std::string> hostAnswers_;   ///< HostAnswer's since the last frame, for the recording
    AppEvents events_{*this};
    int framesRun_ = 0;
    std::optional<int> frameLimit_;  ///< none: the window runs until it is closed
};
