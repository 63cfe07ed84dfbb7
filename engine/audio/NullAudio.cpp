/*
 * Keeps a countdown per voice instead of making sound, plus a log of plays. Stopped and finished
 * voices leave the map, so being in it is what counts as playing; the log stays until
 * ClearRecords.
 */
#include "engine/audio/NullAudio.h"

namespace eng {

VoiceId NullAudio::Play(const AudioClip& clip, float volume, bool loop) {
    const VoiceId id{next_++};
    voices_[id.value] = Voice{clip.length, volume, loop};
    plays_.push_back({clip.name, volume, loop, id});
    return id;
}

void NullAudio::Stop(VoiceId voice) { voices_.erase(voice.value); }

bool NullAudio::IsPlaying(VoiceId voice) const { return voices_.count(voice.value) != 0; }

void NullAudio::SetVolume(VoiceId voice, float volume) {
    auto it = voices_.find(voice.value);
    if (it != voices_.end()) it->second.volume = volume;
}

void NullAudio::Update(float realSeconds) {
    if (paused_) return;
    // The iterator moves on either by erase or by increment, never both. A 0.5 s clip updated by
    // 0.2 s ends on the third call.
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        if (!v.loop) v.remaining -= realSeconds;
        if (!v.loop && v.remaining <= 0)
            it = voices_.erase(it);
        else
            ++it;
    }
}

int NullAudio::PlayCount(std::string_view clip) const {
    int n = 0;
    for (auto& p : plays_)
        if (p.clip == clip) ++n;
    return n;
}

float NullAudio::VoiceVolume(VoiceId voice) const {
    auto it = voices_.find(voice.value);
    return it == voices_.end() ? -1.0f : it->second.volume;
}

}  // namespace eng
