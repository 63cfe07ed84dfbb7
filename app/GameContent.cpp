#include "app/GameContent.h"

#include <stdexcept>

#include "engine/anim/AnimatorLibrary.h"
#include "engine/audio/Audio.h"
#include "engine/content/JsonReader.h"

namespace fs = std::filesystem;

namespace {

// Sound keys listed in sounds/keys.json get a short silent clip unless the
// library already has one, so every key content names can play.
void AddListedClips(const fs::path& file, eng::Audio& audio) {
    if (!fs::exists(file)) return;
    const std::string label = file.generic_string();
    const eng::Json doc = eng::JsonReader::Parse(eng::JsonReader::ReadFile(file, label), label);
    if (!doc.contains("clips") || !doc["clips"].is_array())
        throw std::runtime_error(label + ": expected {\"clips\": [names]}");
    for (const auto& name : doc["clips"]) {
        if (!name.is_string()) throw std::runtime_error(label + ": clip names are strings");
        if (!audio.Clips().Has(name.get<std::string>())) audio.Clips().Add({name.get<std::string>(), 0.5f});
    }
}

}  // namespace

fs::path GameContent::DefaultRoot() { return BRAWL_CONTENT_DIR; }

GameContent::GameContent(fs::path root, eng::Audio& audio) : root_(std::move(root)) {
    AddListedClips(root_ / "sounds" / "keys.json", audio);
    for (const std::string& name : audio.Clips().Names()) assets_.Add(eng::AssetKind::Clip, name);
    for (const std::string& name : eng::AnimatorLibrary::Default().Names())
        assets_.Add(eng::AssetKind::Controller, name);
    art_.LoadFolder(root_ / "art");
    art_.RegisterNames(assets_);
    assets_.AddFromListFile(root_ / "assets.json");
    loader_ = std::make_unique<eng::ContentLoader>(root_, assets_);
}
