#pragma once
// The game's own software mixer: a fixed number of voices summed onto their
// buses, the bus gains (content's mix times the player's volumes), the master
// volume, and a peak limiter on the master bus. Both the sound device and the
// --audio-out file are fed from it, so the file is what a player hears.
//
// Channel rules: a new sound takes a free voice; when all are busy it takes
// the oldest one that does not loop (music and engines are never cut off for
// a hit); when every voice loops it is not played.
//
// Thread-safe: the device pulls Render from its own thread while the game
// plays and stops voices on the main one.

#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/MixSettings.h"

namespace eng {

class Mixer {
public:
    /// `sampleRate` of the output, Hz; `voices` that can sound at once.
    Mixer(int sampleRate, int voices);

    /// Starts `clip` at `volume` (0..1) on the clip's bus; no voice when none is free.
    VoiceId Play(const AudioClip& clip, float volume, bool loop);
    void Stop(VoiceId voice);
    /// False once a voice has played to its end or been stopped.
    bool IsPlaying(VoiceId voice) const;
    void SetVolume(VoiceId voice, float volume);

    // Gains, all multiplied before the limiter
    void SetMasterVolume(float volume);
    /// The player's volume for one bus (0..1), on top of the mix's gain.
    void SetBusVolume(SoundBus bus, float volume);
    void SetMix(const MixSettings& mix);
    /// Paused, Render gives silence and every voice stays where it is.
    void SetPaused(bool paused);

    /// Mixes the next `frames` mono samples into `out`. Never at full scale:
    /// the limiter keeps every sample at or under the mix's ceiling.
    void Render(int16_t* out, size_t frames);

    int Voices() const;
    /// Voices sounding now.
    int Playing() const;
    int SampleRate() const { return sampleRate_; }

private:
    struct Voice {
        uint32_t id = 0;  ///< 0: free
        const AudioClip* clip = nullptr;
        double pos = 0;   ///< in clip frames
        double step = 1;  ///< clip frames per output sample
        float volume = 1;
        bool loop = false;
        uint64_t started = 0;
    };
    int PickVoice() const;
    Voice* Find(VoiceId v);
    const Voice* Find(VoiceId v) const;
    float BusGain(SoundBus bus) const;

    mutable std::mutex lock_;
    int sampleRate_;
    std::vector<Voice> voices_;
    MixSettings mix_;
    std::array<float, kSoundBusCount> busVolume_{1, 1, 1, 1};
    float master_ = 1;
    bool paused_ = false;
    uint32_t nextId_ = 1;
    uint64_t plays_ = 0;

    // Limiter: the gain now, and a short look-ahead so the cut arrives with the peak.
    float limitGain_ = 1;
    std::vector<float> ahead_;  ///< delay line of mixed samples
    size_t aheadAt_ = 0;
    std::vector<float> mixBuf_;
};

}  // namespace eng
