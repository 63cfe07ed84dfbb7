#pragma once
// The asset names content may refer to, by kind. Whoever loads assets adds
// the names it knows (the art pipeline its images, the sound pipeline its
// clips, the animator library its controllers); the content loader checks
// every name a scene or template uses against it.

#include <array>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

namespace eng {

enum class AssetKind { Image, Clip, Controller };

class AssetCatalog {
public:
    void Add(AssetKind kind, std::string name) { names_[Index(kind)].insert(std::move(name)); }
    bool Has(AssetKind kind, std::string_view name) const;
    size_t Count(AssetKind kind) const { return names_[Index(kind)].size(); }

    /// Adds the names listed in a JSON file `{ "images": [...], "clips": [...],
    /// "controllers": [...] }` (each key optional). A missing file adds nothing;
    /// a malformed one throws ContentError.
    void AddFromListFile(const std::filesystem::path& file);

    /// "image", "audio clip", "animator controller": for messages.
    static const char* Label(AssetKind kind);

private:
    static size_t Index(AssetKind kind) { return static_cast<size_t>(kind); }
    std::array<std::set<std::string, std::less<>>, 3> names_;
};

}  // namespace eng
