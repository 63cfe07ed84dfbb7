/*
 * Turns a scene name into entities in a World: the name becomes a path, the path a text, the text
 * a parsed description with its templates linked, and the description a built tree. Building for
 * play and checking share these steps and part only at the end, where a check builds into a world
 * of its own under an inactive holder. Templates are loaded in the constructor, so linking has
 * them ready by the time a scene is parsed.
 */
#include "engine/content/ContentLoader.h"

#include "engine/content/ContentError.h"
#include "engine/content/ContentParser.h"
#include "engine/content/EntityBuilder.h"
#include "engine/scene/World.h"

namespace eng {

ContentLoader::ContentLoader(ContentFiles files, const AssetCatalog& assets, const ComponentRegistry& registry)
    : files_(std::move(files)), assets_(assets), registry_(registry), templates_(registry, assets) {
    // Stops on the first problem, before template parsing starts looking types up in the registry.
    if (!registry_.Problems().empty()) throw ContentError("component registry", "", "", registry_.Problems().front());
    // Reads the member, because the parameter `files` has been moved from by now.
    templates_.LoadFolder(files_, "templates");
}

void ContentLoader::Install(World& world) {
    world.SetSceneLoader([this](World& w, const std::string& name) { BuildScene(w, name); });
}

std::string ContentLoader::SceneFile(const std::string& name) const {
    // The name rule keeps separators and ".." out of the path.
    if (!World::IsPlainSceneName(name))
        throw ContentError(files_.PathOf("scenes/"), "", "",
                           "not a plain scene name: '" + name + "' (letters, digits, '_', '-', '.'; no path)");
    return "scenes/" + name + ".json";
}

bool ContentLoader::HasScene(const std::string& name) const { return files_.Has(SceneFile(name)); }

std::string ContentLoader::ReadScene(const std::string& name, std::string& file) const {
    const std::string rel = SceneFile(name);
    // Set before the lookup, so the error and the caller's later messages name the same full path.
    file = files_.PathOf(rel);
    if (!files_.Has(rel)) throw ContentError(file, "", "", "no scene named '" + name + "'");
    return files_.Read(rel);
}

FileDesc ContentLoader::ParseScene(std::string_view text, const std::string& file) const {
    ContentParser parser(registry_, assets_);
    FileDesc scene = parser.ParseScene(text, file);
    size_t entities = 0;
    for (EntityDesc& root : scene.roots) {
        templates_.Link(root, file);
        // The total runs over all the roots and is tested after each one; a scene with exactly the
        // limit passes.
        entities += TemplateLibrary::CountEntities(root);
        if (entities > TemplateLibrary::kMaxEntities)
            throw ContentError(file, "", "", "the scene would create more than " +
                                                 std::to_string(TemplateLibrary::kMaxEntities) + " entities");
    }
    return scene;
}

// Creates every root before binding any reference, since a field in the first root may name an
// entity under the last.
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
