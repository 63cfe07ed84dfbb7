/*
 * Stores each clip in its own heap object under its name, so pointers from Find survive later
 * adds, until Clear.
 */
#include "engine/audio/AudioLibrary.h"

namespace eng {

bool AudioLibrary::Add(AudioClip clip) {
    if (clips_.find(clip.name) != clips_.end()) return false;
    // Copied first, because the move below takes the clip's own name along.
    std::string key = clip.name;
    clips_.emplace(std::move(key), std::make_unique<AudioClip>(std::move(clip)));
    return true;
}

const AudioClip* AudioLibrary::Find(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second.get();
}

std::vector<std::string> AudioLibrary::Names() const {
    std::vector<std::string> out;
    out.reserve(clips_.size());
    for (auto& [name, clip] : clips_) out.push_back(name);
    return out;
}

}  // namespace eng
