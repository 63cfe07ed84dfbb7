/*
 * Routes sound through an OfflineAudio backend; finishing recognises it by its dynamic type, so
 * with any other backend nothing is closed.
 */
#include "app/AudioOut.h"

#include <memory>

#include "engine/audio/Audio.h"
#include "engine/audio/OfflineAudio.h"
#include "engine/audio/SoundSynth.h"

void StartAudioOut(eng::Audio& audio, const std::string& path) {
    audio.SetBackend(std::make_unique<eng::OfflineAudio>(path, eng::SoundSynth::kSampleRate));
}

void FinishAudioOut(eng::Audio& audio) {
    if (auto* out = dynamic_cast<eng::OfflineAudio*>(&audio.Backend())) out->Close();
}
