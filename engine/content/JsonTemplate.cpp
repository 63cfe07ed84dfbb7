/*
 * Turns a stored description into live entities, with a fresh builder for each call, so a failed
 * build abandons only its own entities.
 */
#include "engine/content/JsonTemplate.h"

#include "engine/content/EntityBuilder.h"

namespace eng {

// name_ reads root_, not the moved-from parameter; this needs root_ declared first.
JsonTemplate::JsonTemplate(EntityDesc root, std::string file, const ComponentRegistry& registry)
    : root_(std::move(root)), name_(root_.name.value_or("")), file_(std::move(file)), registry_(registry) {}

Entity* JsonTemplate::Build(World& world, Entity* parent) const {
    EntityBuilder builder(world, registry_, file_);
    try {
        Entity* root = builder.Create(root_, parent);
        builder.BindTemplate(root);
        return root;
    } catch (...) {
        builder.Abandon();
        throw;
    }
}

}  // namespace eng
