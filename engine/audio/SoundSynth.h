#pragma once
// Renders sound descriptions (SoundDesc.h) to PCM: oscillators and noise per
// layer, envelopes, sweeps, filters, distortion, echo; music tracks from
// their notes, folded so the end runs into the start without a seam.
//
// Deterministic: noise comes from each layer's seed, so the same description
// renders the same samples on every run. Mono, 16-bit, kSampleRate.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundDesc.h"

namespace eng {

class SoundSynth {
public:
    /// Samples per second of everything rendered: enough for game sound, and
    /// half the work and memory of 44.1 kHz.
    static constexpr int kSampleRate = 22050;

    explicit SoundSynth(int sampleRate = kSampleRate);

    int SampleRate() const { return rate_; }

    // Rendering. Throws SoundError (naming the file and the sound) when a
    // sound renders silent or a clip layer names a sound not kept yet.
    // The const calls only read, so several threads may run them at once.
    /// The sound as floats (-peak..peak). Clip layers play sounds kept before.
    std::vector<float> RenderSound(const SoundDesc& sound) const;
    /// Keeps a rendered sound for the clip layers of later ones.
    const std::vector<float>& Keep(const std::string& name, std::vector<float> samples);
    /// RenderSound then Keep.
    const std::vector<float>& Render(const SoundDesc& sound);

    /// One instrument's part of a track: exactly the loop's length, with what
    /// rings past the end (notes' tails, echoes) wrapped round to the start.
    std::vector<float> RenderPart(const MusicTrack& track, size_t instrument) const;
    /// A track renders in this many groups of instruments (every kTrackGroups-th
    /// one), so two threads share the work. Fixed, so the sum, rounding and
    /// all, is the same on every machine.
    static constexpr size_t kTrackGroups = 2;
    /// The parts of group `group` (0..kTrackGroups-1) mixed at their gains.
    std::vector<float> RenderGroup(const MusicTrack& track, size_t group) const;
    /// Every group's mix, summed in order and normalised: the track.
    std::vector<float> MixGroups(const MusicTrack& track, std::vector<std::vector<float>> groups) const;
    /// Every group, then the mix.
    std::vector<float> RenderTrack(const MusicTrack& track) const;

    // The same as clips
    AudioClip RenderClip(const SoundDesc& sound);
    AudioClip RenderTrackClip(const MusicTrack& track) const;

    /// A sound kept by this synthesiser, or nullptr.
    const std::vector<float>* Rendered(std::string_view name) const;
    /// Seconds of a kept sound (or one given by KeepLength), or -1.
    float ClipSeconds(std::string_view name) const;
    /// Notes a sound's length without its samples, so Length works for the
    /// sounds that play it.
    void KeepLength(const std::string& name, float seconds);

    /// Floats (-1..1, clamped) to signed 16-bit samples.
    static std::vector<int16_t> ToPcm(const std::vector<float>& samples);
    /// Seconds a sound lasts: its explicit length, or its layers' and echo's end.
    float Length(const SoundDesc& sound) const;
    /// Samples in a track's loop.
    size_t LoopSamples(const MusicTrack& track) const;

private:
    /// Adds instrument `instrument`'s part, at `gain`, into `mix` (the loop's length).
    void AddPart(const MusicTrack& track, size_t instrument, float gain, std::vector<float>& mix) const;
    std::vector<float> RenderVoice(const std::vector<SynthLayer>& layers, float noteHz, float gate) const;
    float LayerEnd(const SynthLayer& layer, float gate) const;

    int rate_;
    std::map<std::string, std::vector<float>, std::less<>> rendered_;
    std::map<std::string, float, std::less<>> lengths_;  ///< seconds, by sound
};

}  // namespace eng
