#include "app/App.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <utility>

#include "app/AudioOut.h"
#include "app/OutputChecks.h"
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
#include "game/flow/BaseUi.h"
#include "game/flow/SettingKeys.h"
#include "game/presentation/HitFeel.h"
#include "game/player/StoredUpgrades.h"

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

// The setting store in `folder`; memory only, said once, when the folder cannot be made.
eng::SettingStore OpenSettings(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!ec && !fs::is_directory(folder, ec)) ec = std::make_error_code(std::errc::not_a_directory);
    if (ec) {
        std::cerr << "setting store: cannot use the folder '" << folder.string() << "' (" << ec.message()
                  << "); settings will not be kept\n";
        return eng::SettingStore();
    }
    eng::SettingStore store(folder / "settings.json");
    store.Load();
    StoredUpgrades::ResetOutOfRange(store);
    return store;
}

Options::Ads AdsMode(const Options& o) { return o.ads.value_or(o.headless ? Options::Ads::Instant : Options::Ads::Simulate); }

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
    const Options::Ads mode = AdsMode(o);
    if (mode == Options::Ads::Simulate)
        return std::make_unique<eng::AdSimulator>(
            eng::AdSimulator::Config{rewarded, ADManager::kEntityName, ADManager::kCallBackOperation});
    auto host = std::make_unique<eng::RecordingHost>();
    if (mode == Options::Ads::Instant)
        for (const std::string& method : rewarded)
            host->AutoReply(method, ADManager::kEntityName, ADManager::kCallBackOperation);
    return host;
}

// What a replay's header says, where no flag says otherwise.
void ApplyReplayHeader(const eng::ScriptedInput::Header& h, Options& o) {
    if (h.seed && !o.seedGiven) o.seed = *h.seed;
    if (h.scene && !o.scene) o.scene = *h.scene;
    if (h.ads && !o.ads) o.ads = *h.ads == "off" ? Options::Ads::Off : *h.ads == "simulate" ? Options::Ads::Simulate : Options::Ads::Instant;
}

// The bot's own figures beside the run's: how it played, what it cost.
nlohmann::json AutoplayReport(const AutoPlayer& bot) {
    return {{"profile", bot.Human() ? "human" : "sharp"},
            {"activity", std::string(bot.Activity())},
            {"furthest", bot.Furthest()}};
}
}  // namespace

App::App(Options options) : options_(std::move(options)) {}

App::~App() = default;

void App::Init() {
    if (options_.inputFile) {
        try {
            script_ = eng::ScriptedInput::LoadFile(*options_.inputFile);
        } catch (const std::exception& e) {
            throw RunError(e.what());
        }
        ApplyReplayHeader(script_->GetHeader(), options_);
    }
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

    world_->Settings() = OpenSettings(DataFolder(options_));
    if (script_ && !script_->GetHeader().settings.empty()) {
        // A replay's stored values are its own: they never reach the player's store.
        world_->Settings() = eng::SettingStore();
        for (const auto& [key, value] : script_->GetHeader().settings) world_->Settings().SetFloat(key, value);
    }
    audio_.LoadMasterVolume(world_->Settings());
    audio_.LoadBusVolumes(world_->Settings());
    world_->Inputs().Binds().Load(world_->Settings());

    if (script_) world_->Inputs().AddSource(&*script_);
    if (options_.autoplay) {
        bot_.emplace(options_.seed, options_.autoplayHuman ? AutoPlayer::Profile::Human() : AutoPlayer::Profile::Sharp());
        world_->Inputs().AddSource(&*bot_);
    }
    if (options_.warp) warp_.emplace(*options_.warp);

    // A script of no frames ends the run at once; only a window may run on for ever.
    if (options_.frames)
        frameLimit_ = *options_.frames;
    else if (script_)
        frameLimit_ = script_->TotalFrames();
    else if (options_.headless)
        frameLimit_ = kDefaultHeadlessFrames;
    CheckOutputs(options_, frameLimit_);

    content_ = std::make_unique<GameContent>(eng::ContentFiles(eng::ContentFiles::FindRoot(options_.contentDir)), audio_);
    content_->Loader().Install(*world_);
    world_->Animators().SetLibrary(&content_->Animators());
    // Without --scene the game opens on its start page, once there is one.
    std::string scene = options_.scene.value_or(kStartScene);
    if (!options_.scene && !content_->Loader().HasScene(scene)) return;
    content_->Loader().CheckScene(scene);  // every set-up error before the first frame
    if (options_.recordFile) StartRecording(scene);
    world_->LoadScene(scene);
    world_->LoadPendingScene();
}

void App::StartRecording(const std::string& scene) {
    static constexpr const char* kAds[] = {"off", "simulate", "instant"};
    Recorder::Start start;
    start.seed = options_.seed;
    start.scene = scene;
    start.ads = kAds[static_cast<int>(AdsMode(options_))];
    const eng::SettingStore& store = world_->Settings();
    start.settings = {{HitFeel::kHitPauseKey, static_cast<float>(store.GetInt(HitFeel::kHitPauseKey, 1))},
                      {StoredUpgrades::kMaxHealthKey, static_cast<float>(StoredUpgrades::MaxHealth(store))},
                      {StoredUpgrades::kPowerKey, StoredUpgrades::Power(store)},
                      {StoredUpgrades::kRangeKey, StoredUpgrades::Range(store)}};
    recorder_ = std::make_unique<Recorder>(*options_.recordFile, start);
    ui_->OnPointerPress().Add([this](eng::Selectable& s) { pointerClicks_.push_back(s.entity().Name()); });
}

void App::Record(const std::vector<std::string>& deviceEvents) {
    eng::InputFrame frame = world_->Inputs().Polled();
    frame.deviceEvents.insert(frame.deviceEvents.end(), deviceEvents.begin(), deviceEvents.end());
    for (std::string& call : std::exchange(hostAnswers_, {})) frame.hostCalls.push_back(std::move(call));
    std::vector<std::string> clicks = std::exchange(pointerClicks_, {});
    if (adOverlay_)
        for (std::string& name : adOverlay_->TakeDevicePresses()) clicks.push_back(std::move(name));
    recorder_->Frame(frame, clicks);
}

bool App::Step(double dt) {
    if (frameLimit_ && framesRun_ >= *frameLimit_) return false;
    if (world_->QuitRequested()) return false;  // the start page's Quit button
    world_->Inputs().BeginFrame();
    // The window's device events of this frame go the way a script's do.
    std::vector<std::string> lost = std::exchange(deviceEvents_, {});
    if (recorder_) Record(lost);
    PauseForDevices(lost);
    // Behind an advert on show the overlay takes the keys (AdOverlay).
    if (!world_->Bridge().HostCoversGame()) navigator_.Update(world_->Inputs(), *ui_, static_cast<float>(dt));
    if (world_->Inputs().GetKeyDown(eng::Key::M)) audio_.ToggleMute();
    // Buttons listen from their Start, which the first frame runs: its clicks wait until after it.
    const bool firstFrame = framesRun_ == 0;
    if (!firstFrame) FeedScriptEvents();
    for (auto& m : world_->Bridge().TakeMessages()) world_->SendMessage(m.entity, m.operation);
    // Behind a full-screen advert the game stands still, as a phone pauses
    // the app; nothing in it can ask for another advert meanwhile. So does
    // an app in the background.
    if (!world_->Bridge().HostCoversGame() && !events_.InBackground()) {
        world_->Frame(dt);
        if (warp_ && warp_->Apply()) warp_.reset();
    }
    if (firstFrame) FeedScriptEvents();
    world_->Bridge().Update(static_cast<float>(dt));
    audio_.Update(static_cast<float>(dt));
    ++framesRun_;
    return true;
}

void App::DeviceLost(const std::string& event) { deviceEvents_.push_back(event); }

void App::HostAnswer(const std::string& call) {
    const auto dot = call.rfind('.');
    world_->Bridge().SendMessage(call.substr(0, dot), call.substr(dot + 1));
    if (recorder_) hostAnswers_.push_back(call);
}

void App::PauseForDevices(const std::vector<std::string>& events) {
    BaseUi* ui = BaseUi::Instance.Get();
    for (const std::string& event : events) {
        // Time already stopped (a menu, a panel, a result screen) has nothing to lose.
        if (!ui || world_->TimeScale() == 0) continue;
        ui->PauseFor(event == "padunplugged" ? PauseReason::PadUnplugged : PauseReason::FocusLost);
    }
}

void App::FeedScriptEvents() {
    const eng::InputFrame& f = world_->Inputs().Frame();
    PauseForDevices(f.deviceEvents);
    for (const std::string& call : f.hostCalls) {
        // Delivered at once rather than queued, so a call nothing answers is named at its line.
        const auto dot = call.rfind('.');
        if (!world_->SendMessage(call.substr(0, dot), call.substr(dot + 1)))
            throw ClickError("host=" + call + ": no active entity '" + call.substr(0, dot) + "' answers '" +
                             call.substr(dot + 1) + "'");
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
    if (recorder_) recorder_->Finish();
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
    world_->Settings().Flush();
}

void App::WriteReport() const {
    nlohmann::json report = nlohmann::json::parse(BuildReport(*world_, audio_, framesRun_));
    report["lifecycle"] = {{"background", events_.InBackground()},
                           {"backgrounds", events_.Backgrounds()},
                           {"soundPaused", audio_.Paused()},
                           {"deviceResets", events_.DeviceResets()},
                           {"cacheReleases", events_.CacheReleases()}};
    if (bot_) report["autoplay"] = AutoplayReport(*bot_);
    const std::string text = report.dump(2);
    std::ofstream out(*options_.reportFile, std::ios::binary | std::ios::trunc);
    out << text << '\n';
    if (!out) throw RunError("cannot write the report to '" + *options_.reportFile + "'");
}
