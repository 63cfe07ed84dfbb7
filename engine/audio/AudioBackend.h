#pragma once
// What plays sound: the null backend (headless, tests) or SDL_mixer (window).
// Voices are handles; a stale or unknown handle is ignored by every call.

#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MixSettings.h"

namespace eng {

/// One playing instance of a clip. Zero is "no voice".
struct VoiceId {
    uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const VoiceId&) const = default;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    /// Starts `clip` at `volume` (0..1, before the master volume); loops until
    /// stopped when `loop`. The clip outlives the voice (it lives in the library).
    virtual VoiceId Play(const AudioClip& clip, float volume, bool loop) = 0;
    virtual void Stop(VoiceId voice) = 0;
    /// False once a voice has ended by itself or been stopped.
    virtual bool IsPlaying(VoiceId voice) const = 0;
    /// Changes a playing voice's volume (0..1).
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    /// Scales every voice (0..1); 0 is silence.
    virtual void SetMasterVolume(float volume) = 0;
    /// The player's volume for one bus (0..1); multiplies the mix's gain.
    virtual void SetBusVolume(SoundBus, float) {}
    /// Bus gains and the limiter; backends that do not mix ignore it.
    virtual void SetMix(const MixSettings&) {}
    /// Called once per rendered frame with the real seconds that passed;
    /// retires voices that have finished.
    virtual void Update(float realSeconds) = 0;
    /// Holds every voice where it is (the app went to the background) or lets them go on.
    virtual void SetPaused(bool /*paused*/) {}
    /// False when nothing is heard (the null backend): clips need no samples then.
    virtual bool Audible() const { return true; }
};

}  // namespace eng
