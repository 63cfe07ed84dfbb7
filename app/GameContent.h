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
    enum class Sound { Describe, Render };  ///< clip names and lengths only, or the PCM too

    /// Loads from `root` (the content folder) into `audio`'s clip library.
    /// Throws on a set-up error in any of it. Render gives the PCM only to a
    /// backend that plays it: the null one (no sound device) hears nothing.
    GameContent(std::filesystem::path root, eng::Audio& audio, Sound sound = Sound::Describe);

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
