#include "app/GameContent.h"

#include <future>

#include "engine/audio/Audio.h"
#include "engine/audio/SoundLoader.h"
#include "engine/content/ContentError.h"

namespace {

// Clip events that play a sound name it; a name no sound answers to is a set-up error, not a silent hit.
void CheckEventSounds(const eng::AnimatorLibrary& animators, const eng::AssetCatalog& assets) {
    for (const std::string& name : animators.Names()) {
        const eng::AnimatorController& c = *animators.Find(name);
        for (const eng::AnimClip& clip : c.states)
            for (const eng::AnimClip::Event& e : clip.events) {
                const auto* sound = std::get_if<std::string>(&e.arg);
                if (e.op == "PlaySound" && sound && !assets.Has(eng::AssetKind::Clip, *sound))
                    throw eng::ContentError(c.source, "", "", "state '" + clip.name +
                                                                  "': PlaySound names a missing audio clip '" +
                                                                  *sound + "'");
            }
    }
}

}  // namespace

GameContent::GameContent(eng::ContentFiles files, eng::Audio& audio) : files_(std::move(files)) {
    // The art shares nothing with the sounds: read while they are made, which takes as long.
    std::future<void> art = std::async(std::launch::async, [this] { art_.LoadFolder(files_, "art"); });
    const eng::SoundSet sounds = eng::SoundLoader::ReadFolder(files_, "sounds");
    audio.SetMix(sounds.mix);
    // Nothing hears a headless run, nor one without a sound device: clip names and lengths are enough there.
    if (audio.Backend().Audible())
        eng::SoundLoader::Render(sounds, audio.Clips(), &assets_);
    else
        eng::SoundLoader::Describe(sounds, audio.Clips(), &assets_);
    animators_.LoadFolder(files_, "animators");
    for (const std::string& name : animators_.Names()) assets_.Add(eng::AssetKind::Controller, name);
    CheckEventSounds(animators_, assets_);
    art.get();
    art_.RegisterNames(assets_);
    assets_.AddFromList(files_, "assets.json");
    assets_.AddScenes(files_);
    loader_ = std::make_unique<eng::ContentLoader>(files_, assets_);
}
