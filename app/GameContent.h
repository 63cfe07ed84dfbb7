#pragma once
// Everything the game loads before its first scene: sound clips, animator
// controllers, the names of images, and the scene and template loader that
// checks content against them. One place, used by the runner and by tests.

#include <filesystem>
#include <memory>

#include "engine/content/AssetCatalog.h"
#include "engine/content/ContentLoader.h"
#include "engine/render/ArtLibrary.h"

namespace eng {
class Audio;
}

class GameContent {
public:
    /// Loads from `root` (the content folder) into `audio`'s clip library.
    /// Throws on a set-up error in any of it. Sounds get their samples only
    /// when the backend is heard; for the null one (headless, no sound
    /// device) names and lengths are enough.
    GameContent(std::filesystem::path root, eng::Audio& audio);

    eng::ContentLoader& Loader() { return *loader_; }
    const eng::AssetCatalog& Assets() const { return assets_; }
    /// The art of <root>/art, whose image names scenes may use.
    const eng::ArtLibrary& Art() const { return art_; }
    const std::filesystem::path& Root() const { return root_; }

    /// The game's content folder (set at build time).
    static std::filesystem::path DefaultRoot();

private:
    std::filesystem::path root_;
    eng::AssetCatalog assets_;
    eng::ArtLibrary art_;
    std::unique_ptr<eng::ContentLoader> loader_;
};
