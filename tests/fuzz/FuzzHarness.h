#pragma once
// Feeds arbitrary bytes to each of the engine's readers: scenes and
// templates (against a small registry and a fixed library of templates), art,
// sounds, animator controllers, input scripts and the setting store; and runs
// and draws what loaded. Each reader's own error is the only acceptable
// failure; anything else escapes (and the fuzzer reports it), and so does a crash.

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorLibrary.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/audio/AudioLibrary.h"
#include "engine/audio/SoundError.h"
#include "engine/audio/SoundLoader.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/TemplateLibrary.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/ArtLibrary.h"
#include "engine/render/Camera.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/store/SettingStore.h"
#include "tests/engine/content/ContentTestTypes.h"

namespace fuzz {

enum class Outcome { Loaded, Refused };

inline std::string_view Bytes(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Templates a fuzzed scene may name: plain, nested, self-referring.
inline const char* const kBaseTemplates = R"([
  { "name": "Base", "components": [ { "type": "Sprite", "image": "box" },
      { "type": "Everything", "target": {"ref": "Kid"}, "effect": {"template": "Base"} } ],
    "children": [ { "name": "Kid", "components": [ { "type": "Camera" } ] } ] },
  { "name": "Outer", "children": [ { "template": "Base" }, { "template": "Base", "name": "Two" } ] }
])";

struct Harness {
    test::TempContent content{"fuzz"};
    eng::AssetCatalog assets = test::TestAssets();
    std::unique_ptr<eng::ContentLoader> loader;

    Harness() {
        content.Write("templates/base.json", kBaseTemplates);
        loader = std::make_unique<eng::ContentLoader>(eng::ContentFiles(content.Root()), assets, test::TestRegistry());
    }
    static Harness& Get() {
        static Harness h;
        return h;
    }
};

/// Draws `frames` frames of `world` off-screen with the software renderer.
inline void Draw(eng::World& world, const eng::ArtLibrary& art, int frames, int width = 160, int height = 90) {
    std::string error;
    const auto renderer = eng::SdlRenderer::Offscreen(width, height, art, error);
    if (!renderer) return;  // no surface to draw on: nothing to test
    for (int i = 0; i < frames; ++i) {
        world.Frame(1.0 / 60.0);
        renderer->Draw(world, {});
    }
}

/// A camera, and a sprite of every image the art names (the first few), each as an entity.
inline void ShowImages(eng::World& world, const eng::ArtLibrary& art, size_t most = 12) {
    world.CreateEntity("Main Camera")->Add<eng::Camera>();
    const std::vector<std::string> names = art.Names();
    for (size_t i = 0; i < std::min(names.size(), most); ++i) {
        eng::Entity* e = world.CreateEntity(names[i]);
        e->transform().SetPosition({static_cast<float>(i % 4) * 3 - 4.5f, static_cast<float>(i / 4) * 3 - 3, 0});
        e->Add<eng::Sprite>()->image = names[i];
    }
}

/// Checks the bytes as a scene, then loads it and runs a frame, or draws
/// `drawn` frames with the software renderer.
inline Outcome PlayScene(std::string_view bytes, int drawn) {
    Harness& h = Harness::Get();
    try {
        h.loader->CheckSceneText(bytes, "fuzz-scene.json");
        eng::World world;
        world.SetSceneLoader(
            [&](eng::World& w, const std::string&) { h.loader->BuildSceneText(w, bytes, "fuzz-scene.json"); });
        world.LoadScene("fuzz");
        if (drawn == 0) {
            world.Frame(1.0 / 60.0);
            return Outcome::Loaded;
        }
        static const eng::ArtLibrary art = [] {
            eng::ArtLibrary a;
            a.LoadText(R"({"images": {
                "box": {"shapes": [{"type": "rect", "min": [-0.5, -0.5], "max": [0.5, 0.5], "fill": "#c08040"}]},
                "ball": {"shapes": [{"type": "circle", "center": [0, 0], "radius": 0.5, "fill": "#ffffff"}]}}})",
                       "fuzz-art.json");
            return a;
        }();
        Draw(world, art, drawn);
        return Outcome::Loaded;
    } catch (const eng::ContentError&) {
        return Outcome::Refused;
    }
}

inline Outcome LoadAsScene(std::string_view bytes) { return PlayScene(bytes, 0); }
inline Outcome DrawAsScene(std::string_view bytes) { return PlayScene(bytes, 3); }

/// Reads the bytes as a template file next to the base templates, then instantiates each template.
inline Outcome LoadAsTemplates(std::string_view bytes) {
    Harness& h = Harness::Get();
    try {
        eng::TemplateLibrary library(test::TestRegistry(), h.assets);
        library.AddText(kBaseTemplates, "base.json");
        library.AddText(bytes, "fuzz-template.json");
        library.Finish();
        eng::World world;
        for (auto& t : library.All()) world.Instantiate(*t);
        world.Frame(1.0 / 60.0);
        return Outcome::Loaded;
    } catch (const eng::ContentError&) {
        return Outcome::Refused;
    }
}

/// Reads the bytes as an art file, then draws every image it names.
inline Outcome LoadAsArt(std::string_view bytes) {
    eng::ArtLibrary art;
    try {
        art.LoadText(bytes, "fuzz-art.json");
    } catch (const eng::ContentError&) {
        return Outcome::Refused;
    }
    eng::World world;
    ShowImages(world, art);
    Draw(world, art, 2);
    return Outcome::Loaded;
}

/// Reads the bytes as a sound file and checks it; renders it when it is short,
/// so one input never costs more than a moment.
inline Outcome LoadAsSounds(std::string_view bytes) {
    try {
        eng::SoundSet set;
        eng::SoundLoader::ReadText(bytes, "fuzz-sounds.json", set);
        eng::SoundLoader::Check(set);
        eng::AudioLibrary lengths;
        const auto described = eng::SoundLoader::Describe(set, lengths, nullptr);
        if (described.audioSeconds <= 2) {
            eng::AudioLibrary library;
            eng::SoundLoader::Render(set, library, nullptr);
        }
        return Outcome::Loaded;
    } catch (const eng::ContentError&) {  // SoundError, and malformed JSON
        return Outcome::Refused;
    }
}

/// Reads the bytes as an animator controller, then plays each of its states for a few frames.
inline Outcome LoadAsAnimator(std::string_view bytes) {
    eng::AnimatorLibrary library;
    const eng::AnimatorController* controller = nullptr;
    try {
        controller = &library.LoadText(bytes, "fuzz-animator.json");
    } catch (const std::runtime_error&) {
        return Outcome::Refused;
    }
    eng::World world;
    eng::Animator* animator = world.CreateEntity("Animated")->Add<eng::Animator>();
    animator->SetController(controller);
    world.Frame(1.0 / 60.0);
    for (const std::string& clip : controller->clipNames) {
        animator->Restart(clip);
        for (int i = 0; i < 4; ++i) world.Frame(1.0 / 60.0);
    }
    return Outcome::Loaded;
}

/// Reads the bytes as an input script, then plays its first frames.
inline Outcome LoadAsScript(std::string_view bytes) {
    try {
        eng::ScriptedInput script = eng::ScriptedInput::Parse(bytes, "fuzz-script.txt");
        for (int i = 0; i < 600 && !script.Finished(); ++i) {
            eng::InputFrame frame;
            script.Poll(frame);
        }
        return Outcome::Loaded;
    } catch (const eng::ScriptError&) {
        return Outcome::Refused;
    }
}

/// Writes the bytes as the store's file, loads it, resets what is out of range
/// and saves it again, which must read back as what was saved.
inline Outcome LoadAsStore(std::string_view bytes) {
    // One folder for the process, removed at its end.
    static const struct Folder {
        std::filesystem::path path;
        Folder() {
            std::string pattern = (std::filesystem::temp_directory_path() / "store-fuzz-XXXXXX").string();
            path = ::mkdtemp(pattern.data()) ? pattern : "store-fuzz";
        }
        ~Folder() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    } folder;
    const std::filesystem::path& dir = folder.path;
    // A fresh folder each time: files kept aside must not pile up from run to run.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "settings.json";
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    std::ostringstream log;
    eng::SettingStore store(file);
    store.SetLog(&log);
    const bool loaded = store.Load();
    store.ResetOutside("MaxHealth", eng::SettingStore::IntRange{200, 1 << 24});
    store.ResetOutside("PlayerPower", eng::SettingStore::FloatRange{1, 1e30f});
    store.SetInt("fuzz", 1);
    store.Save();
    if (!store.EndFrame()) __builtin_trap();  // a writable folder must take the save
    eng::SettingStore again(file);
    again.SetLog(&log);
    if (!again.Load() || again.GetInt("fuzz") != 1) __builtin_trap();  // what was saved reads back
    return loaded ? Outcome::Loaded : Outcome::Refused;
}

}  // namespace fuzz
