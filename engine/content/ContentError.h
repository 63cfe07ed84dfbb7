#pragma once
// A set-up error in a scene or template file: one line naming the file, the
// entity path and the field. Thrown before the first frame.

#include <stdexcept>
#include <string>

namespace eng {

class ContentError : public std::runtime_error {
public:
    /// `entity` and `field` may be empty when the error is about the whole file.
    ContentError(const std::string& file, const std::string& entity, const std::string& field,
                 const std::string& message)
        : std::runtime_error(Compose(file, entity, field, message)), file_(file), entity_(entity), field_(field) {}

    const std::string& File() const { return file_; }
    /// The entity path from the file's root ("Stage/Spawner/0"), or empty.
    const std::string& EntityPath() const { return entity_; }
    /// "Component.field", an entity key ("position"), or empty.
    const std::string& Field() const { return field_; }

private:
    static std::string Compose(const std::string& file, const std::string& entity, const std::string& field,
                               const std::string& message) {
        std::string s = file;
        if (!entity.empty()) s += ": entity '" + entity + "'";
        if (!field.empty()) s += (entity.empty() ? ": field '" : ", field '") + field + "'";
        s += ": " + message;
        return s;
    }

    std::string file_, entity_, field_;
};

}  // namespace eng
