#pragma once
// A template read from content/templates/: its checked description, built
// on every instantiation without going back to JSON.

#include <string>

#include "engine/content/EntityDesc.h"
#include "engine/scene/Template.h"

namespace eng {

class ComponentRegistry;

class JsonTemplate final : public Template {
public:
    JsonTemplate(EntityDesc root, std::string file, const ComponentRegistry& registry);

    const std::string& Name() const override { return name_; }
    Entity* Build(World& world, Entity* parent) const override;

    /// The file it came from, for messages.
    const std::string& File() const { return file_; }
    const EntityDesc& Root() const { return root_; }
    EntityDesc& MutableRoot() { return root_; }  ///< for linking, before first use
    /// Entities one instance creates, nested instances included (set by the library).
    size_t EntityCount() const { return entityCount_; }
    void SetEntityCount(size_t n) { entityCount_ = n; }

private:
    EntityDesc root_;
    std::string name_;
    std::string file_;
    const ComponentRegistry& registry_;
    size_t entityCount_ = 0;
};

}  // namespace eng
