#pragma once
// A sound by name: its length and, once the synthesiser has rendered it, its
// PCM samples. Backends that only count plays (the null one) need no samples.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/MixSettings.h"

namespace eng {

struct AudioClip {
    std::string name;              ///< the key sources and content refer to
    float length = 0;              ///< seconds; a non-looping voice ends after this long
    int sampleRate = 44100;        ///< samples per second per channel
    int channels = 1;              ///< 1 mono, 2 interleaved stereo
    std::vector<int16_t> samples;  ///< signed 16-bit PCM; may be empty
    SoundBus bus = SoundBus::Effects;  ///< where the mix puts it

    /// A clip of the given PCM; its length follows from the sample count.
    static AudioClip FromPcm(std::string name, std::vector<int16_t> samples, int sampleRate = 44100,
                             int channels = 1) {
        AudioClip c;
        c.name = std::move(name);
        c.sampleRate = sampleRate > 0 ? sampleRate : 44100;
        c.channels = channels > 0 ? channels : 1;
        c.samples = std::move(samples);
        c.length = static_cast<float>(c.samples.size() / static_cast<size_t>(c.channels)) /
                   static_cast<float>(c.sampleRate);
        return c;
    }
};

}  // namespace eng
