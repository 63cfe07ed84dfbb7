/*
 * Turns a source's settings into voices on the current Audio, holding one main voice and a list of
 * one-shots. Play replaces the main voice, PlayOneShot adds beside it, and both do nothing unless
 * the source is active and enabled. Enabling may start the clip; disabling and destroying go
 * through Stop, which ends both kinds.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/content/ComponentRegistry.h"

namespace eng {

BRAWL_COMPONENT(AudioSource);

void AudioSource::SetClip(std::string name) {
    // Setting the same name again leaves a playing voice alone.
    if (name == clip_.name) return;
    if (voice_) {
        Audio::Current().Stop(voice_);
        voice_ = {};
    }
    clip_.name = std::move(name);
}

// Fields hands out volume_ itself, past the setter's clamp, so the range is enforced again on
// reading.
float AudioSource::Volume() const { return std::clamp(volume_, 0.0f, 1.0f); }

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    Audio& audio = Audio::Current();
    if (voice_) audio.SetVolume(voice_, volume_);
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) return;
    Audio& audio = Audio::Current();
    if (voice_) audio.Stop(voice_);
    voice_ = audio.Play(clip_.name, Volume(), loop);
}

void AudioSource::Stop() {
    Audio& audio = Audio::Current();
    audio.Stop(voice_);
    voice_ = {};
    for (VoiceId v : oneShots_) audio.Stop(v);
    oneShots_.clear();
}

bool AudioSource::IsPlaying() const { return Audio::Current().IsPlaying(voice_); }

void AudioSource::PlayOneShot(std::string_view clip, float volumeScale) {
    if (!IsActiveAndEnabled()) return;
    Audio& audio = Audio::Current();
    // Forget finished one-shots so a long-lived source does not pile them up.
    std::erase_if(oneShots_, [&](VoiceId v) { return !audio.IsPlaying(v); });
    // The scale has no upper limit here: volume 0.5 at scale 3 asks for 1.5, while a negative
    // scale asks for 0.
    if (VoiceId v = audio.Play(clip, Volume() * std::max(0.0f, volumeScale), false)) oneShots_.push_back(v);
}

void AudioSource::OnEnable() {
    // An empty clip is "no sound yet" (code adds a source, then sets the clip).
    if (playOnAwake && !clip_.name.empty()) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

void AudioSource::Fields(FieldTable& t) {
    t.Add("clip", clip_);
    t.Add("volume", volume_);
    t.Within(0, 1);
    t.Add("loop", loop);
    t.Add("playOnAwake", playOnAwake);
}

}  // namespace eng
