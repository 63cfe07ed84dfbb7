#pragma once
// --audio-out FILE.wav: the mixer is rendered frame by frame, by the game's
// own frames, into a WAV file instead of the sound device. The file is what a
// player would hear (same mixer, gains, limiter and channel rules) and is the
// same on every run of one script.

#include <string>

namespace eng {
class Audio;
}

/// Makes `audio` play into `path` from now on. Throws std::runtime_error when the file cannot be made.
void StartAudioOut(eng::Audio& audio, const std::string& path);
/// Finishes the file, when `audio` plays into one. Throws std::runtime_error when it could not be written.
void FinishAudioOut(eng::Audio& audio);
