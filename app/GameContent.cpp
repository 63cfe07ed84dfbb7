#include "app/GameContent.h"

#include <future>

#include "engine/anim/AnimatorLibrary.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SoundLoader.h"

namespace fs = std::filesystem;


fs::path GameContent::DefaultRoot() { return BRAWL_CONTENT_DIR; }

GameContent::GameContent(fs::path root, eng::Audio& audio) : root_(std::move(root)) {
    // The art shares nothing with the sounds: read while they are made, which takes as long.
    std::future<void> art = std::async(std::launch::async, [this] { art_.LoadFolder(root_ / "art"); });
    if (fs::is_directory(root_ / "sounds")) {
        const eng::SoundSet sounds = eng::SoundLoader::ReadFolder(root_ / "sounds");
        audio.SetMix(sounds.mix);
        // Nothing hears a headless run, nor one without a sound device: clip names and lengths are enough there.
        if (audio.Backend().Audible())
            eng::SoundLoader::Render(sounds, audio.Clips(), &assets_);
        else
            eng::SoundLoader::Describe(sounds, audio.Clips(), &assets_);
    }
    for (const std::string& name : eng::AnimatorLibrary::Default().Names())
        assets_.Add(eng::AssetKind::Controller, name);
    art.get();
    art_.RegisterNames(assets_);
    assets_.AddFromListFile(root_ / "assets.json");
    loader_ = std::make_unique<eng::ContentLoader>(root_, assets_);
}
