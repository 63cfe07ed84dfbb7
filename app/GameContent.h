#pragma once
// Everything the game loads before its first scene: sound clips, animator
// controllers, the names of images, and the scene and template loader that
// checks content against them. One place, used by the runner and by tests.

#include <memory>

#include "engine/anim/AnimatorLibrary.h"
#include "engine/content/AssetCatalog.h"
#include "engine/content/ContentFiles.h"
#include "engine/content/ContentLoader.h"
#include "engine/render/ArtLibrary.h"

namespace eng {
class Audio;
}

class GameContent {
public:
    /// Loads everything from `files` into `audio`'s clip library and this
    /// object. Throws on a set-up error in any of it. Sounds get their samples
    /// only when the backend is heard; for the null one (headless, no sound
    /// device) names and lengths are enough.
    GameContent(eng::ContentFiles files, eng::Audio& audio);

    eng::ContentLoader& Loader() { return *loader_; }
    const eng::AssetCatalog& Assets() const { return assets_; }
    /// The art of art/, whose image names scenes may use.
    const eng::ArtLibrary& Art() const { return art_; }
    /// The controllers of animators/; the world's animators find theirs here.
    const eng::AnimatorLibrary& Animators() const { return animators_; }
    const eng::ContentFiles& Files() const { return files_; }

private:
    eng::ContentFiles files_;
    eng::AssetCatalog assets_;
    eng::ArtLibrary art_;
    eng::AnimatorLibrary animators_;
    std::unique_ptr<eng::ContentLoader> loader_;
};
