#pragma once
// A set-up error in a sound description: names the file, the sound or track,
// and the field ("layers[2].wave"). A ContentError, so whatever reports the
// content's errors before the first frame reports these too.

#include <string>

#include "engine/content/ContentError.h"

namespace eng {

class SoundError : public ContentError {
public:
    /// `clip` and `field` may be empty when the error is about the whole file.
    SoundError(const std::string& file, const std::string& clip, const std::string& field, const std::string& message)
        : ContentError(file, "", "", Prefix(clip, field) + message), clip_(clip), where_(field) {}

    /// The sound or track the error is in, or empty.
    const std::string& Clip() const { return clip_; }
    /// The field within it, or empty.
    const std::string& Where() const { return where_; }

private:
    static std::string Prefix(const std::string& clip, const std::string& field) {
        std::string s;
        if (!clip.empty()) s += "sound '" + clip + "'";
        if (!field.empty()) s += (s.empty() ? "" : ", ") + field;
        return s.empty() ? s : s + ": ";
    }

    std::string clip_, where_;
};

}  // namespace eng
