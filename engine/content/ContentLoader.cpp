#include "engine/content/ContentLoader.h"

#include <system_error>

#include "engine/content/ContentError.h"
#include "engine/content/ContentParser.h"
#include "engine/content/EntityBuilder.h"
#include "engine/content/JsonReader.h"
#include "engine/scene/World.h"

namespace eng {

namespace fs = std::filesystem;

ContentLoader::ContentLoader(fs::path root, const AssetCatalog& assets, const ComponentRegistry& registry)
    : root_(std::move(root)), assets_(assets), registry_(registry), templates_(registry, assets) {
    if (!registry_.Problems().empty()) throw ContentError("component registry", "", "", registry_.Problems().front());
    templates_.LoadFolder(root_ / "templates");
}

void ContentLoader::Install(World& world) {
    world.SetSceneLoader([this](World& w, const std::string& name) { BuildScene(w, name); });
}

fs::path ContentLoader::ScenePath(const std::string& name) const {
    const fs::path scenes = root_ / "scenes";
    fs::path file = scenes / (name + ".json");
    // The name rule keeps separators and ".." out; the parent check says why it matters.
    if (!World::IsPlainSceneName(name) || file.parent_path() != scenes)
        throw ContentError((scenes / "").generic_string(), "", "",
                           "not a plain scene name: '" + name + "' (letters, digits, '_', '-', '.'; no path)");
    return file;
}

std::string ContentLoader::ReadScene(const std::string& name, std::string& file) const {
    const fs::path path = ScenePath(name);
    file = path.generic_string();
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) throw ContentError(file, "", "", "no scene named '" + name + "'");
    return JsonReader::ReadFile(path, file);
}

FileDesc ContentLoader::ParseScene(std::string_view text, const std::string& file) const {
    ContentParser parser(registry_, assets_);
    FileDesc scene = parser.ParseScene(text, file);
    size_t entities = 0;
    for (EntityDesc& root : scene.roots) {
        templates_.Link(root, file);
        entities += TemplateLibrary::CountEntities(root);
        if (entities > TemplateLibrary::kMaxEntities)
            throw ContentError(file, "", "", "the scene would create more than " +
                                                 std::to_string(TemplateLibrary::kMaxEntities) + " entities");
    }
    return scene;
}

std::vector<Entity*> ContentLoader::Build(World& world, const FileDesc& scene, Entity* parent) const {
    EntityBuilder builder(world, registry_, scene.file);
    std::vector<Entity*> roots;
    roots.reserve(scene.roots.size());
    try {
        for (const EntityDesc& d : scene.roots) roots.push_back(builder.Create(d, parent));
        builder.BindScene(roots);
    } catch (...) {
        // The World wakes what was built even when building fails; a half-bound
        // scene must not run, so it goes asleep and away.
        builder.Abandon();
        throw;
    }
    return roots;
}

void ContentLoader::BuildScene(World& world, const std::string& name) const {
    std::string file;
    const std::string text = ReadScene(name, file);
    BuildSceneText(world, text, file);
}

void ContentLoader::CheckScene(const std::string& name) const {
    std::string file;
    const std::string text = ReadScene(name, file);
    CheckSceneText(text, file);
}

void ContentLoader::BuildSceneText(World& world, std::string_view text, const std::string& file) const {
    const FileDesc scene = ParseScene(text, file);
    Build(world, scene, nullptr);
}

void ContentLoader::CheckSceneText(std::string_view text, const std::string& file) const {
    const FileDesc scene = ParseScene(text, file);
    // Under an inactive holder nothing wakes; references resolve as in the
    // real scene because paths start from the list of roots, not the holder.
    World scratch;
    Entity* holder = scratch.CreateEntity("check");
    holder->SetActive(false);
    Build(scratch, scene, holder);
}

}  // namespace eng
