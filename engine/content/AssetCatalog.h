#pragma once
// The asset names content may refer to, by kind. Whoever loads assets adds
// the names it knows (the art pipeline its images, the sound pipeline its
// clips, the animator library its controllers); the content loader checks
// every name a scene or template uses against it.

#include <array>
#include <set>
#include <string>
#include <string_view>

namespace eng {

class ContentFiles;

enum class AssetKind { Image, Clip, Controller, Scene };

class AssetCatalog {
public:
    void Add(AssetKind kind, std::string name) { names_[Index(kind)].insert(std::move(name)); }
    bool Has(AssetKind kind, std::string_view name) const;
    size_t Count(AssetKind kind) const { return names_[Index(kind)].size(); }

    /// Adds the names listed in the content file `rel`, JSON `{ "images": [...],
    /// "clips": [...], "controllers": [...] }` (each key optional). A missing
    /// file adds nothing, but is remembered: a name the catalogue then lacks
    /// is reported with it (MissingNote). A malformed file throws ContentError.
    void AddFromList(const ContentFiles& files, std::string_view rel);
    /// Adds every scene of the content (scenes/<name>.json) by name, so the
    /// scenes a scene may load are checked before the first frame.
    void AddScenes(const ContentFiles& files);
    /// Adds the names of list text (tests); `file` names it in errors.
    void AddFromListText(std::string_view text, const std::string& file);

    /// What to add to an unknown name's message: which list file was missing, or "".
    const std::string& MissingNote() const { return missingNote_; }

    /// "image", "audio clip", "animator controller", "scene": for messages.
    static const char* Label(AssetKind kind);

private:
    static size_t Index(AssetKind kind) { return static_cast<size_t>(kind); }
    std::array<std::set<std::string, std::less<>>, 4> names_;
    std::string missingNote_;
};

}  // namespace eng
