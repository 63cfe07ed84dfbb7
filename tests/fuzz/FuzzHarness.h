#pragma once
// Feeds arbitrary bytes to the content loader, as a scene and as a template
// file, against a small registry and a fixed library of templates. A
// ContentError is the only acceptable failure; anything else escapes (and
// the fuzzer reports it), and so does a crash.

#include <string>
#include <string_view>

#include "engine/content/ContentError.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/TemplateLibrary.h"
#include "tests/engine/content/ContentTestTypes.h"

namespace fuzz {

enum class Outcome { Loaded, Refused };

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

/// Checks the bytes as a scene, then loads and runs them for a frame.
inline Outcome LoadAsScene(std::string_view bytes) {
    Harness& h = Harness::Get();
    try {
        h.loader->CheckSceneText(bytes, "fuzz-scene.json");
        eng::World world;
        world.SetSceneLoader(
            [&](eng::World& w, const std::string&) { h.loader->BuildSceneText(w, bytes, "fuzz-scene.json"); });
        world.LoadScene("fuzz");
        world.Frame(1.0 / 60.0);
        return Outcome::Loaded;
    } catch (const eng::ContentError&) {
        return Outcome::Refused;
    }
}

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

}  // namespace fuzz
