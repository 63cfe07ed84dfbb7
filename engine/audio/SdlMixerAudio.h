#pragma once
// Plays the game's Mixer on the sound device through SDL_mixer: the mixer
// (voices, buses, limiter, channel rules) fills the device's stream from
// SDL_mixer's hook, so what plays is exactly what --audio-out writes.
// Music is just a looping voice.
//
// The device is opened in the synthesiser's format (mono, 16-bit,
// SoundSynth::kSampleRate) and SDL converts for the hardware, so rendered
// clips play from their own samples without a copy.
//
// Without a device (a server, Xvfb, an unknown SDL_AUDIODRIVER) use
// OpenOrNull, which falls back to the null backend and says so once.

#include <iosfwd>
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/SoundSynth.h"

namespace eng {

class SdlMixerAudio final : public AudioBackend {
public:
    struct Config {
        int sampleRate = SoundSynth::kSampleRate;  ///< Hz; the synthesiser's, so its clips need no conversion
        int channels = 32;         ///< voices that can sound at once
        int bufferSamples = 1024;  ///< device buffer; 1024 at 22050 Hz is 46 ms
    };

    /// Opens the audio device; throws std::runtime_error with SDL's reason when it cannot.
    explicit SdlMixerAudio(const Config& config);
    SdlMixerAudio();
    ~SdlMixerAudio() override;
    SdlMixerAudio(const SdlMixerAudio&) = delete;
    SdlMixerAudio& operator=(const SdlMixerAudio&) = delete;

    /// The SDL_mixer backend, or, when no device can be opened, the null
    /// backend after one line on `log` saying why.
    static std::unique_ptr<AudioBackend> OpenOrNull(std::ostream& log);
    static std::unique_ptr<AudioBackend> OpenOrNull(std::ostream& log, const Config& config);

    // AudioBackend
    VoiceId Play(const AudioClip& clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetMasterVolume(float volume) override;
    void SetBusVolume(SoundBus bus, float volume) override;
    void SetMix(const MixSettings& mix) override;
    void Update(float realSeconds) override;
    void SetPaused(bool paused) override;

    // The device as opened
    int Channels() const;
    /// Mixer channels sounding now.
    int Playing() const;
    /// The name of SDL's audio driver ("pulseaudio", "alsa", "dummy", "disk").
    const char* Driver() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
