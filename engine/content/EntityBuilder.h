#pragma once
// Builds descriptions into a World in two passes: first every entity and
// behaviour of the tree, then every field, so references may point anywhere
// in the scene or template, forwards or backwards.

#include <string>
#include <vector>

#include "engine/content/EntityDesc.h"

namespace eng {

class Behaviour;
class ComponentRegistry;
class Entity;
class World;

class EntityBuilder {
public:
    EntityBuilder(World& world, const ComponentRegistry& registry, const std::string& file);

    /// Pass one: the entity of `d` and its subtree under `parent`.
    Entity* Create(const EntityDesc& d, Entity* parent);
    /// Pass two for a template: reference paths start below `root`.
    void BindTemplate(Entity* root);
    /// Pass two for a scene: reference paths start among `roots`.
    void BindScene(const std::vector<Entity*>& roots);
    /// After a failure: deactivates what this builder made, so the World wakes
    /// none of it, and destroys it at the end of the frame.
    void Abandon();

private:
    struct Pending {
        Behaviour* behaviour;
        const ComponentDesc* component;
        const EntityDesc* entity;
    };
    void Bind(const std::vector<Entity*>& roots, bool singleRoot);
    Entity* Resolve(const PathRef& ref, const std::vector<Entity*>& roots, bool singleRoot, const Pending& p,
                    const std::string& field) const;
    std::string Label(const Pending& p, const std::string& field) const;

    World& world_;
    const ComponentRegistry& registry_;
    const std::string& file_;
    std::vector<Pending> pending_;
    std::vector<Entity*> made_;  ///< every entity made here (instances count by their root)
};

}  // namespace eng
