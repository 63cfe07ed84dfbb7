/*
 * Creates the named root entity, then lets the optional build function fill it.
 */
#include "engine/scene/Template.h"

#include "engine/scene/World.h"

namespace eng {

Entity* CodeTemplate::Build(World& world, Entity* parent) const {
    Entity* root = world.CreateEntity(name_, parent);
    if (build_) build_(world, *root);
    return root;
}

}  // namespace eng
