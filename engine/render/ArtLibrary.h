#pragma once
// Every art entry of the game, read once from content/art/*.json and looked
// up by image name (the names sprites and UI images use). Besides each
// entry's own name it answers:
//   "Name@pose"  a rig held in one pose (its first key): afterimages, icons
//   "Name/3"     frame 3 of an entry that declares "frames": N (0..N-1 spread
//                over its timeline), for frame lists of the sprite animator
// Loading throws ContentError naming the file, the entry and the key.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Art.h"

namespace eng {

class AssetCatalog;
class ContentFiles;

class ArtLibrary {
public:
    /// What an image name stands for.
    struct Resolved {
        const ArtEntry* entry = nullptr;  ///< nullptr: no such image
        int pose = -1;                    ///< a rig pose forced by "Name@pose", else -1
        float fixedTime = -1;             ///< 0..1 of the timeline forced by "Name/N", else -1
        explicit operator bool() const { return entry != nullptr; }
    };

    ArtLibrary();
    ~ArtLibrary();
    ArtLibrary(ArtLibrary&&) noexcept;
    ArtLibrary& operator=(ArtLibrary&&) noexcept;

    /// The shipped game's art (ContentFiles::Shipped(), for tools and tests):
    /// loaded on first use, throwing on a bad file.
    static ArtLibrary& Default();

    /// Every *.json file of the content folder `folder`, in file-name order.
    /// A missing folder adds nothing.
    void LoadFolder(const ContentFiles& files, std::string_view folder);
    /// One file's text; `file` names it in errors. A name already loaded is an error.
    void LoadText(std::string_view json, const std::string& file);

    Resolved Find(std::string_view image) const;
    /// Every name Find answers, sorted.
    std::vector<std::string> Names() const;
    const std::vector<std::unique_ptr<ArtEntry>>& Entries() const { return entries_; }
    /// Adds every name to the catalogue, so scene files may use them.
    void RegisterNames(AssetCatalog& catalog) const;

private:
    std::vector<std::unique_ptr<ArtEntry>> entries_;       // stable addresses
    std::map<std::string, Resolved, std::less<>> names_;
};

}  // namespace eng
