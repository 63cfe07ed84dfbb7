#pragma once
// The compact in-memory form of a scene or template: parsed and checked once,
// then built as often as needed without touching JSON again.

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Vec.h"
#include "engine/render/Color.h"
#include "engine/scene/FieldTable.h"

namespace eng {

struct ComponentType;
class JsonTemplate;

/// `{"ref": "A/B/0"}`: steps from the file's root, each a name or a child index.
struct PathRef {
    std::string text;
    std::vector<std::string> steps;  ///< empty: the root itself (".")
};

/// `{"template": "Name"}`, linked to the library after every file is read.
struct TemplateLink {
    std::string name;
    const Template* target = nullptr;
};

/// One converted value. Strings carry strings and asset names; monostate is
/// an explicit none (null) for references.
using FieldValue = std::variant<std::monostate, bool, int, float, std::string, Vec2, Vec3, Color, TemplateLink, PathRef>;

struct FieldDesc {
    std::string name;
    size_t index = 0;                 ///< position in the behaviour's FieldTable
    FieldKind kind = FieldKind::Int;
    bool list = false;
    std::vector<FieldValue> values;   ///< exactly one unless `list`
};

struct ComponentDesc {
    const ComponentType* type = nullptr;
    std::optional<bool> enabled;
    std::vector<FieldDesc> fields;
};

struct EntityDesc {
    std::string path;                  ///< names from the file's root, for messages
    std::string instanceOf;            ///< "template": an instance of that template
    const JsonTemplate* instance = nullptr;
    // Unset keys keep the default (or, on an instance, the template's value).
    std::optional<std::string> name;
    std::optional<std::string> tag;
    std::optional<bool> active;
    std::optional<Vec3> position, rotation, scale;  ///< local; rotation in Euler degrees
    std::vector<ComponentDesc> components;
    std::vector<EntityDesc> children;
};

/// A parsed file: a scene's root entities, or the templates of a template file.
struct FileDesc {
    std::string file;  ///< the file name used in messages
    std::vector<EntityDesc> roots;
};

}  // namespace eng
