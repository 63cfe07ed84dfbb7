#pragma once
// Scenes by name from scenes/<name>.json of the content, with the template
// library of templates/. Installed as a World's scene loader; the app also
// uses CheckScene to fail before the first frame.
//
//     ContentFiles files(ContentFiles::FindRoot());
//     AssetCatalog assets;                       // filled by the asset pipelines
//     assets.AddFromList(files, "assets.json");
//     ContentLoader content(files, assets);      // reads and checks every template
//     content.CheckScene("Street");              // optional: fail early, nothing runs
//     content.Install(world);
//     world.LoadScene("Street");
//     world.LoadPendingScene();

#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentFiles.h"
#include "engine/content/EntityDesc.h"
#include "engine/content/TemplateLibrary.h"

namespace eng {

class AssetCatalog;
class Entity;
class World;

class ContentLoader {
public:
    /// Reads the templates at once; throws ContentError on a set-up error (and
    /// for component types registered twice). `assets` and `registry` must
    /// outlive the loader.
    ContentLoader(ContentFiles files, const AssetCatalog& assets,
                  const ComponentRegistry& registry = ComponentRegistry::Global());
    ContentLoader(const ContentLoader&) = delete;
    ContentLoader& operator=(const ContentLoader&) = delete;

    const ContentFiles& Files() const { return files_; }
    const TemplateLibrary& Templates() const { return templates_; }

    /// Makes this loader the world's scene loader (the loader must outlive that use).
    void Install(World& world);

    /// The content file of a scene ("scenes/<name>.json"); throws ContentError
    /// for a name that is not plain (World::IsPlainSceneName), so no name
    /// reaches outside scenes/.
    std::string SceneFile(const std::string& name) const;
    /// Whether the content holds the scene `name` (a plain name).
    bool HasScene(const std::string& name) const;

    /// Reads, checks and builds the scene into `world`. The World calls this
    /// inside a build (LoadScene + LoadPendingScene), so it wakes the whole tree after.
    void BuildScene(World& world, const std::string& name) const;
    /// Reads and checks the scene and builds it, asleep, in a scratch world:
    /// every set-up error shows, and no behaviour runs.
    void CheckScene(const std::string& name) const;

    // The same from text (tests, fuzzing); `file` names it in messages.
    void BuildSceneText(World& world, std::string_view text, const std::string& file) const;
    void CheckSceneText(std::string_view text, const std::string& file) const;

private:
    FileDesc ParseScene(std::string_view text, const std::string& file) const;
    std::string ReadScene(const std::string& name, std::string& file) const;
    std::vector<Entity*> Build(World& world, const FileDesc& scene, Entity* parent) const;

    ContentFiles files_;
    const AssetCatalog& assets_;
    const ComponentRegistry& registry_;
    TemplateLibrary templates_;
};

}  // namespace eng
