#pragma once
// How the sounds are mixed: each clip plays on one bus, each bus has a gain,
// and a limiter on the master bus holds the sum under a ceiling so nothing
// clips however many hits land at once. Read from content/sounds/ (the "mix"
// key, SoundLoader.h).

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace eng {

/// The buses a clip can play on; effects unless the mix says otherwise.
enum class SoundBus : uint8_t { Effects, Music, Engines, Ui };
inline constexpr size_t kSoundBusCount = 4;

/// "effects", "music", "engines", "ui".
std::string_view ToString(SoundBus bus);
/// The bus of that name; false when there is none.
bool ParseSoundBus(std::string_view name, SoundBus& out);

struct MixSettings {
    std::array<float, kSoundBusCount> busGain{1, 1, 1, 1};  ///< linear, by SoundBus
    float ceiling = 0.89f;   ///< loudest sample the limiter lets out, 0..1 of full scale (-1 dBFS)
    float release = 0.25f;   ///< seconds for the limiter to give back 63 % of its cut
    std::map<std::string, SoundBus, std::less<>> clipBus;  ///< clips not on the effects bus

    float Gain(SoundBus bus) const { return busGain[static_cast<size_t>(bus)]; }
    SoundBus BusOf(std::string_view clip) const {
        auto it = clipBus.find(clip);
        return it == clipBus.end() ? SoundBus::Effects : it->second;
    }
};

}  // namespace eng
