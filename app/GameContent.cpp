#include "app/GameContent.h"

#include <future>

#include "engine/audio/Audio.h"
#include "engine/audio/SoundLoader.h"

GameContent::GameContent(eng::ContentFiles files, eng::Audio& audio) : files_(std::move(files)) {
    // The art shares nothing with the sounds: read while they are made, which takes as long.
    std::future<void> art = std::async(std::launch::async, [this] { art_.LoadFolder(files_, "art"); });
    const eng::SoundSet sounds = eng::SoundLoader::ReadFolder(files_, "sounds");
    // Nothing hears a headless run, nor one without a sound device: clip names and lengths are enough there.
    if (audio.Backend().Audible())
        eng::SoundLoader::Render(sounds, audio.Clips(), &assets_);
    else
        eng::SoundLoader::Describe(sounds, audio.Clips(), &assets_);
    animators_.LoadFolder(files_, "animators");
    for (const std::string& name : animators_.Names()) assets_.Add(eng::AssetKind::Controller, name);
    art.get();
    art_.RegisterNames(assets_);
    assets_.AddFromList(files_, "assets.json");
    loader_ = std::make_unique<eng::ContentLoader>(files_, assets_);
}
