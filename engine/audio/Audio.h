#pragma once
// The sound service: the clip library, the backend that plays the clips, the
// master volume and a tally of what was played (for the run report).
//
// The app owns one Audio and makes it current once at start, before any scene
// loads; sources reach it through Audio::Current(). A static accessor keeps the
// World free of sound, and there is only ever one audio device. With none made
// current, Current() is a silent built-in service with an empty library, so a
// world without sound still runs. Tests make their own and make it current.
// The current service must outlive the worlds whose sources use it.

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioLibrary.h"

namespace eng {

class SettingStore;

class Audio {
public:
    /// A service on the null backend.
    Audio();
    explicit Audio(std::unique_ptr<AudioBackend> backend);
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // The current service
    static Audio& Current();
    /// Sources created from now on play through this service.
    void MakeCurrent();
    bool IsCurrent() const;

    /// Replaces the backend (at start, before anything plays: the old one's
    /// voices go with it); master volume and mute carry over. Null: the null backend.
    void SetBackend(std::unique_ptr<AudioBackend> backend);

    AudioLibrary& Clips() { return clips_; }
    const AudioLibrary& Clips() const { return clips_; }
    AudioBackend& Backend() { return *backend_; }

    // Playing by clip name. A name the library lacks plays nothing and is
    // tallied in Missing(); the game never stops over a missing sound.
    /// `volume` 0..1 (clamped); returns no voice when the clip is missing.
    VoiceId Play(std::string_view clip, float volume, bool loop);
    void Stop(VoiceId voice);
    bool IsPlaying(VoiceId voice) const;
    void SetVolume(VoiceId voice, float volume);

    // Master volume, 0..1 (clamped), and mute; muting keeps the volume.
    float MasterVolume() const { return master_; }
    void SetMasterVolume(float volume);
    bool Muted() const { return muted_; }
    void SetMuted(bool muted);
    /// The M key: mutes or unmutes; returns whether it is now muted.
    bool ToggleMute();

    // The mix: bus gains and the master limiter (content), and the player's
    // volume per bus, which multiplies the bus's gain before the limiter.
    const MixSettings& Mix() const { return mix_; }
    void SetMix(const MixSettings& mix);
    float BusVolume(SoundBus bus) const { return busVolume_[static_cast<size_t>(bus)]; }
    /// 0..1 (clamped).
    void SetBusVolume(SoundBus bus, float volume);

    // The master volume survives restarts as a setting of its own (mute does not).
    static constexpr const char* kMasterVolumeKey = "MasterVolume";
    /// Takes the master volume from `store` (1 when it holds none, or nonsense).
    void LoadMasterVolume(const SettingStore& store);
    /// Puts the master volume into `store`; the store's Save writes it.
    void SaveMasterVolume(SettingStore& store) const;
    // The player's music and effects volumes (floats 0..1, 1 when absent);
    // effects covers the effects, engines and interface buses.
    static constexpr const char* kMusicVolumeKey = "MusicVolume";
    static constexpr const char* kEffectsVolumeKey = "EffectsVolume";
    void LoadBusVolumes(const SettingStore& store);

    /// Holds every sound, music included, where it is (the app in the background), or lets it go on.
    void SetPaused(bool paused);
    bool Paused() const { return paused_; }

    /// Once per rendered frame, real seconds (sound goes on at time scale 0).
    void Update(float realSeconds) { backend_->Update(realSeconds); }

    // Tallies by clip name, sorted by name
    const std::map<std::string, int, std::less<>>& PlayCounts() const { return played_; }
    const std::map<std::string, int, std::less<>>& Missing() const { return missing_; }
    int TotalPlays() const;

private:
    void ApplyMaster();

    // The clips outlive the backend: its mixing thread reads their samples
    // until the backend is gone.
    AudioLibrary clips_;
    std::unique_ptr<AudioBackend> backend_;
    float master_ = 1;
    MixSettings mix_;
    std::array<float, kSoundBusCount> busVolume_{1, 1, 1, 1};
    bool muted_ = false;
    bool paused_ = false;
    std::map<std::string, int, std::less<>> played_;
    std::map<std::string, int, std::less<>> missing_;
};

}  // namespace eng
