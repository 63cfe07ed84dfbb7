#include "app/App.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

#include "app/AudioOut.h"
#include "app/Report.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/audio/SdlMixerAudio.h"
#include "engine/host/AdSimulator.h"
#include "engine/host/RecordingHost.h"
#ifdef __ANDROID__
#include <SDL.h>

#include "engine/host/android/AndroidAdHost.h"
#endif
#include "game/flow/ADManager.h"

namespace fs = std::filesystem;

namespace {
// A headless run with neither --frames nor --input stops after a minute of play.
constexpr int kDefaultHeadlessFrames = 3600;
constexpr const char* kStartScene = "StartPage";

fs::path DataFolder(const Options& o) {
    if (o.dataDir) return *o.dataDir;
#ifdef __ANDROID__
    // The app's own internal storage; the organisation part is not used there.
    if (char* pref = SDL_GetPrefPath("brawlstreet", "brawlstreet")) {
        const fs::path folder = pref;
        SDL_free(pref);
        return folder;
    }
#endif
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "brawlstreet";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/brawlstreet";
    return fs::current_path() / ".brawlstreet";
}

// The advert host: the simulator in a window, instant answers headless.
std::unique_ptr<eng::Host> MakeAdHost(const Options& o) {
    std::vector<std::string> rewarded;
    for (ADName name : kAllADNames)
        if (IsRewarded(name)) rewarded.emplace_back(ToString(name));
#ifdef __ANDROID__
    // The phone's adverts are the activity's, through its Java bridge.
    if (!o.ads)
        if (auto host = eng::MakeAndroidAdHost({.rewarded = rewarded,
                                                .replyEntity = ADManager::kEntityName,
                                                .replyOperation = ADManager::kCallBackOperation}))
            return host;
#endif
    const Options::Ads mode = o.ads.value_or(o.headless ? Options::Ads::Instant : Options::Ads::Simulate);
    if (mode == Options::Ads::Simulate)
        return std::make_unique<eng::AdSimulator>(
            eng::AdSimulator::Config{rewarded, ADManager::kEntityName, ADManager::kCallBackOperation});
    auto host = std::make_unique<eng::RecordingHost>();
    if (mode == Options::Ads::Instant)
        for (const std::string& method : rewarded)
            host->AutoReply(method, ADManager::kEntityName, ADManager::kCallBackOperation);
    return host;
}
}  // namespace

App::App(Options options) : options_(std::move(options)) {}

App::~App() = default;

void App::Init() {
    // Without a device (a server, Xvfb) the window plays on the null backend.
    if (options_.audioOut) {
        try {
            StartAudioOut(audio_, *options_.audioOut);
        } catch (const std::exception& e) {
            throw RunError(std::string("--audio-out: ") + e.what());
        }
    } else if (!options_.headless) {
        audio_.SetBackend(eng::SdlMixerAudio::OpenOrNull(std::cerr));
    }
    audio_.MakeCurrent();
    if (options_.headless) AppEvents::StartEventQueue();  // scripts' system events travel SDL's queue
    world_ = std::make_unique<eng::World>(options_.seed);
    ui_ = std::make_unique<eng::UiSystem>(*world_);
    world_->Bridge().SetHost(MakeAdHost(options_));
    if (auto* sim = dynamic_cast<eng::AdSimulator*>(world_->Bridge().GetHost())) adOverlay_.emplace(*sim);

    const fs::path data = DataFolder(options_);
    std::error_code ec;
    fs::create_directories(data, ec);  // an unwritable folder only means settings are not kept
    world_->Settings() = eng::SettingStore(data / "settings.json");
    world_->Settings().Load();
    audio_.LoadMasterVolume(world_->Settings());
    audio_.LoadBusVolumes(world_->Settings());

    if (options_.inputFile) {
        try {
            script_ = eng::ScriptedInput::LoadFile(*options_.inputFile);
        } catch (const std::exception& e) {
            throw RunError(e.what());
        }
        world_->Inputs().AddSource(&*script_);
    }
    if (options_.autoplay) {
        bot_.emplace(options_.seed);
        world_->Inputs().AddSource(&*bot_);
    }
    if (options_.warp) warp_.emplace(*options_.warp);

    if (options_.frames)
        frameLimit_ = *options_.frames;
    else if (script_)
        frameLimit_ = script_->TotalFrames();
    else if (options_.headless)
        frameLimit_ = kDefaultHeadlessFrames;

    content_ = std::make_unique<GameContent>(eng::ContentFiles(eng::ContentFiles::FindRoot(options_.contentDir)), audio_);
    content_->Loader().Install(*world_);
    world_->Animators().SetLibrary(&content_->Animators());
    // Without --scene the game opens on its start page, once there is one.
    std::string scene = options_.scene.value_or(kStartScene);
    if (!options_.scene && !content_->Loader().HasScene(scene)) return;
    content_->Loader().CheckScene(scene);  // every set-up error before the first frame
    world_->LoadScene(scene);
    world_->LoadPendingScene();
}

bool App::Step(double dt) {
    if (frameLimit_ > 0 && framesRun_ >= frameLimit_) return false;
    if (world_->QuitRequested()) return false;  // the start page's Quit button
    world_->Inputs().BeginFrame();
    if (world_->Inputs().GetKeyDown(eng::Key::M)) audio_.ToggleMute();
    FeedScriptEvents();
    for (auto& m : world_->Bridge().TakeMessages()) world_->SendMessage(m.entity, m.operation);
    // Behind a full-screen advert the game stands still, as a phone pauses
    // the app; nothing in it can ask for another advert meanwhile. So does
    // an app in the background.
    if (!world_->Bridge().HostCoversGame() && !events_.InBackground()) {
        world_->Frame(dt);
        if (warp_ && warp_->Apply()) warp_.reset();
    }
    world_->Bridge().Update(static_cast<float>(dt));
    audio_.Update(static_cast<float>(dt));
    ++framesRun_;
    return true;
}

void App::FeedScriptEvents() {
    const eng::InputFrame& f = world_->Inputs().Frame();
    for (const std::string& call : f.hostCalls) {
        const auto dot = call.rfind('.');
        world_->Bridge().SendMessage(call.substr(0, dot), call.substr(dot + 1));
    }
    for (eng::SystemEvent e : f.system) AppEvents::Push(e);
    if (options_.headless) events_.PumpQueued();  // a window pumps its own queue
    for (const std::string& name : f.clicks) {
        try {
            if (adOverlay_ && adOverlay_->Click(name)) continue;
            if (world_->Bridge().HostCoversGame()) throw ClickError("'" + name + "' is under the advert on show");
            ui_->Click(name);
        } catch (const eng::UiClickError& e) {
            throw ClickError(e.what());
        }
    }
}

RunError App::ClickError(const std::string& what) const {
    const std::string where = script_ ? (*options_.inputFile + ":" + std::to_string(script_->CurrentLine()) +
                                         ", frame " + std::to_string(framesRun_ + 1))
                                      : std::string("frame ") + std::to_string(framesRun_ + 1);
    return RunError(where + ": " + what);
}

void App::Shutdown() {
    if (!world_) return;
    SaveSettings();
    if (options_.reportFile) WriteReport();
    try {
        FinishAudioOut(audio_);
    } catch (const std::exception& e) {
        throw RunError(std::string("--audio-out: ") + e.what());
    }
}

void App::SaveSettings() {
    if (!world_) return;
    audio_.SaveMasterVolume(world_->Settings());
    world_->Settings().Save();
}

void App::WriteReport() const {
    nlohmann::json report = nlohmann::json::parse(BuildReport(*world_, audio_, framesRun_));
    report["lifecycle"] = {{"background", events_.InBackground()},
                           {"backgrounds", events_.Backgrounds()},
                           {"soundPaused", audio_.Paused()},
                           {"deviceResets", events_.DeviceResets()},
                           {"cacheReleases", events_.CacheReleases()}};
    const std::string text = report.dump(2);
    std::ofstream out(*options_.reportFile, std::ios::binary | std::ios::trunc);
    out << text << '\n';
    if (!out) throw RunError("cannot write the report to '" + *options_.reportFile + "'");
}
