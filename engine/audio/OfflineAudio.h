#pragma once
// A backend with no device: the mixer is advanced by the game's own frames
// (Update's seconds) and what it plays goes into a WAV file. The same script
// gives the same file on every run, and the file is what the device would
// play: same mixer, gains, limiter and channel rules.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/WavWriter.h"

namespace eng {

class OfflineAudio final : public AudioBackend {
public:
    /// Creates the file at once; throws std::runtime_error when it cannot.
    explicit OfflineAudio(const std::string& path, int sampleRate = 22050, int voices = 32);

    VoiceId Play(const AudioClip& clip, float volume, bool loop) override { return mixer_.Play(clip, volume, loop); }
    void Stop(VoiceId voice) override { mixer_.Stop(voice); }
    bool IsPlaying(VoiceId voice) const override { return mixer_.IsPlaying(voice); }
    void SetVolume(VoiceId voice, float volume) override { mixer_.SetVolume(voice, volume); }
    void SetMasterVolume(float volume) override { mixer_.SetMasterVolume(volume); }
    void SetBusVolume(SoundBus bus, float volume) override { mixer_.SetBusVolume(bus, volume); }
    void SetMix(const MixSettings& mix) override { mixer_.SetMix(mix); }
    /// The file goes on in silence, as the device would.
    void SetPaused(bool paused) override { mixer_.SetPaused(paused); }
    /// Renders `realSeconds` of sound into the file (whole samples; the
    /// remainder carries to the next frame, so nothing drifts).
    void Update(float realSeconds) override;
    /// Finishes the file; throws std::runtime_error when it could not be written.
    void Close() { file_.Close(); }

    const Mixer& Mix() const { return mixer_; }

private:
    Mixer mixer_;
    WavWriter file_;
    double time_ = 0;  ///< seconds rendered, as asked
    std::vector<int16_t> buf_;
};

}  // namespace eng
