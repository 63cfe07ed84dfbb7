#pragma once
// Every clip the game can play, by name. Clips keep their address for the
// life of the library, so backends may cache per-clip data against it.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace eng {

class AudioLibrary {
public:
    /// Adds a clip; false (and the first one stays) when the name is taken.
    bool Add(AudioClip clip);
    /// The clip of that name, or nullptr.
    const AudioClip* Find(std::string_view name) const;
    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    size_t Size() const { return clips_.size(); }
    /// Every clip name, sorted.
    std::vector<std::string> Names() const;
    /// Forgets every clip; stop whatever plays them first (a device may be reading their samples).
    void Clear() { clips_.clear(); }

private:
    std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips_;
};

}  // namespace eng
