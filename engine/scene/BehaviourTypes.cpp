/*
 * Numbers classes from 0 as they are first asked for, adding an answer row with each new id so
 * that Slot can index it.
 */
#include "engine/scene/BehaviourTypes.h"

#include <stdexcept>
#include <typeindex>
#include <unordered_map>

namespace eng {

TypeId BehaviourTypes::IdOf(const std::type_info& type) {
    static std::unordered_map<std::type_index, TypeId> ids;
    const std::type_index key(type);
    if (auto it = ids.find(key); it != ids.end()) return it->second;
    if (ids.size() > UINT16_MAX) throw std::length_error("too many behaviour classes");
    const auto id = static_cast<TypeId>(ids.size());
    ids.emplace(key, id);
    rows_.resize(ids.size());
    return id;
}

}  // namespace eng
