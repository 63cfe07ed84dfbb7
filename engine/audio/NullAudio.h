#pragma once
// A backend that plays nothing and remembers everything: each play with its
// clip, volume and loop flag. Voices end after their clip's length of real
// time passed to Update, or when stopped.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace eng {

class NullAudio final : public AudioBackend {
public:
    struct PlayRecord {
        std::string clip;
        float volume = 1;  ///< the volume asked for at the play
        bool loop = false;
        VoiceId voice;
    };

    VoiceId Play(const AudioClip& clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    bool Audible() const override { return false; }
    void SetVolume(VoiceId voice, float volume) override;
    void SetMasterVolume(float volume) override { master_ = volume; }
    void Update(float realSeconds) override;
    void SetPaused(bool paused) override { paused_ = paused; }

    // What happened
    const std::vector<PlayRecord>& Plays() const { return plays_; }
    /// How many times a clip of this name was played.
    int PlayCount(std::string_view clip) const;
    /// The current volume of a playing voice, or -1 when it is not playing.
    float VoiceVolume(VoiceId voice) const;
    size_t PlayingCount() const { return voices_.size(); }
    float MasterVolume() const { return master_; }
    /// Held by SetPaused: voices do not run down meanwhile.
    bool Paused() const { return paused_; }
    void ClearRecords() { plays_.clear(); }

private:
    struct Voice {
        float remaining = 0;  ///< seconds left; ignored when looping
        float volume = 1;
        bool loop = false;
    };
    std::vector<PlayRecord> plays_;
    std::map<uint32_t, Voice> voices_;
    uint32_t next_ = 1;
    float master_ = 1;
    bool paused_ = false;
};

}  // namespace eng
