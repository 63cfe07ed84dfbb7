#pragma once
// Every template of content/templates/, read once at start-up, by name.
// Reading checks everything a template can get wrong before the first frame:
// file syntax, types, fields, values, assets, template names, instance
// cycles, and (by building each once, asleep, in a scratch world) references.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/EntityDesc.h"
#include "engine/content/JsonTemplate.h"

namespace eng {

class AssetCatalog;
class ComponentRegistry;
class ContentFiles;

class TemplateLibrary {
public:
    TemplateLibrary(const ComponentRegistry& registry, const AssetCatalog& assets);
    TemplateLibrary(const TemplateLibrary&) = delete;
    TemplateLibrary& operator=(const TemplateLibrary&) = delete;

    /// Reads every *.json of the content folder `folder` in file name order,
    /// then Finish(). A missing folder is an empty library. Throws ContentError.
    void LoadFolder(const ContentFiles& files, std::string_view folder);
    /// Adds the templates of one file (tests, fuzzing); call Finish() after the last.
    void AddText(std::string_view text, const std::string& file);
    /// Links template names, refuses instance cycles and checks every template by building it.
    void Finish();

    /// The template named `name`, or nullptr.
    const JsonTemplate* Find(std::string_view name) const;
    size_t Size() const { return templates_.size(); }
    /// Every template, in file order.
    const std::vector<std::unique_ptr<JsonTemplate>>& All() const { return templates_; }

    /// Links the template names used by a parsed scene (or template) to this library.
    void Link(EntityDesc& d, const std::string& file) const;

    /// Most entities one scene or one template instance may create. Instances
    /// nest, so a few lines can ask for millions; that is refused as an error.
    static constexpr size_t kMaxEntities = 50000;
    /// Entities `d` creates, nested instances included; linked descriptions only.
    static size_t CountEntities(const EntityDesc& d);

private:
    void CheckCycles() const;
    void CountAll() const;
    void CheckByBuilding() const;

    const ComponentRegistry& registry_;
    const AssetCatalog& assets_;
    std::vector<std::unique_ptr<JsonTemplate>> templates_;
};

}  // namespace eng
