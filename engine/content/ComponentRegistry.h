#pragma once
// Component types by name, so scene and template files can name them without
// the loader including game headers. A type registers itself with one line in
// its own source file, next to the class:
//
//     BRAWL_COMPONENT(Sprite);                  // registered as "Sprite"
//     BRAWL_COMPONENT_AS(game::Boss, "Boss");   // qualified name, or another name
//
// BRAWL_COMPONENT stringifies its argument, so use it inside the class's
// namespace; BRAWL_COMPONENT_AS takes any type and an explicit name.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/scene/Behaviour.h"

namespace eng {

/// One registered behaviour type.
struct ComponentType {
    std::string name;                         ///< the "type" written in content files
    std::unique_ptr<Behaviour> (*make)();     ///< a new default-constructed instance
    uint8_t hooks = 0;                        ///< HookMaskOf<T>(), for Entity::Attach
    std::type_index type = typeid(void);      ///< the C++ type, for messages about references
};

class ComponentRegistry {
public:
    /// The registry that BRAWL_COMPONENT lines fill.
    static ComponentRegistry& Global();

    template <class T>
    void Add(std::string_view name) {
        Add(ComponentType{std::string(name), [] { return std::unique_ptr<Behaviour>(new T()); }, HookMaskOf<T>(),
                          std::type_index(typeid(T))});
    }
    /// A name registered twice is kept once and reported by Problems().
    void Add(ComponentType type);

    /// The type registered under `name`, or nullptr.
    const ComponentType* Find(std::string_view name) const;
    /// The type registered for a C++ type, or nullptr.
    const ComponentType* FindType(std::type_index type) const;
    /// Every registered type, in registration order.
    const std::vector<std::unique_ptr<ComponentType>>& Types() const { return types_; }
    /// Registration mistakes (a name used twice), one line each; the loader
    /// reports them as set-up errors.
    const std::vector<std::string>& Problems() const { return problems_; }

private:
    std::vector<std::unique_ptr<ComponentType>> types_;  // stable addresses: descriptions point at them
    std::vector<std::string> problems_;
};

/// Registers T under `name` from a static initialiser.
template <class T>
struct RegisterComponent {
    explicit RegisterComponent(std::string_view name) { ComponentRegistry::Global().Add<T>(name); }
};

}  // namespace eng

#define BRAWL_COMPONENT_CAT2(a, b) a##b
#define BRAWL_COMPONENT_CAT(a, b) BRAWL_COMPONENT_CAT2(a, b)
/// Registers `T` under the name `name` (a string literal).
#define BRAWL_COMPONENT_AS(T, name) \
    static const ::eng::RegisterComponent<T> BRAWL_COMPONENT_CAT(brawlComponentReg_, __LINE__)(name)
/// Registers `T` under its own spelling.
#define BRAWL_COMPONENT(T) BRAWL_COMPONENT_AS(T, #T)
