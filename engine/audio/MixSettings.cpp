/*
 * Converts between buses and their names through one table indexed by the enum's value, so its
 * order must match SoundBus.
 */
#include "engine/audio/MixSettings.h"

namespace eng {

namespace {
constexpr std::array<std::string_view, kSoundBusCount> kBusNames{"effects", "music", "engines", "ui"};
}

std::string_view ToString(SoundBus bus) { return kBusNames[static_cast<size_t>(bus)]; }

bool ParseSoundBus(std::string_view name, SoundBus& out) {
    for (size_t i = 0; i < kBusNames.size(); ++i)
        if (kBusNames[i] == name) {
            out = static_cast<SoundBus>(i);
            return true;
        }
    // An unknown name leaves out as it was.
    return false;
}

}  // namespace eng
