/*
 * Stores component types in registration order and finds them by walking the list, by name or by
 * C++ type.
 */
#include "engine/content/ComponentRegistry.h"

namespace eng {

ComponentRegistry& ComponentRegistry::Global() {
    static ComponentRegistry registry;  // built on first use, so static registrations may run in any order
    return registry;
}

void ComponentRegistry::Add(ComponentType type) {
    if (const ComponentType* old = Find(type.name)) {
        // The same class again is ignored without a note; a different class is recorded and the
        // first one keeps the name.
        if (old->type != type.type)
            problems_.push_back("component type '" + type.name + "' is registered by two different classes");
        return;
    }
    types_.push_back(std::make_unique<ComponentType>(std::move(type)));
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    for (auto& t : types_)
        if (t->name == name) return t.get();
    return nullptr;
}

// A class registered under two names yields the one added first.
const ComponentType* ComponentRegistry::FindType(std::type_index type) const {
    for (auto& t : types_)
        if (t->type == type) return t.get();
    return nullptr;
}

}  // namespace eng
