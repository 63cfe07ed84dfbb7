#pragma once
// Turns scene and template JSON into checked descriptions: every component
// type, field name, value type and asset name is checked here, against the
// component registry and the asset catalogue. Template names are only
// recorded; TemplateLibrary links them once every template file is read.

#include <map>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/content/EntityDesc.h"
#include "engine/content/JsonReader.h"

namespace eng {

class AssetCatalog;
class ComponentRegistry;

class ContentParser {
public:
    ContentParser(const ComponentRegistry& registry, const AssetCatalog& assets);

    /// `{ "entities": [ <entity>, ... ] }`
    FileDesc ParseScene(std::string_view text, const std::string& file);
    /// One template `{ "name": ..., <entity keys> }`, or a list of them.
    FileDesc ParseTemplates(std::string_view text, const std::string& file);

    /// The registered name of a behaviour type, for messages ("Sprite").
    static std::string TypeName(const ComponentRegistry& registry, std::type_index type, const std::string& fallback);

private:
    struct FieldSchema {
        std::string name;
        FieldKind kind;
        bool list;
        std::string refType;
        double min, max;  ///< numbers' limits
    };
    struct Schema {
        std::vector<FieldSchema> fields;
        std::string names;  ///< "a, b, c", for the unknown-field message
    };

    EntityDesc ParseEntity(const Json& j, const std::string& parentPath, bool templateRoot);
    ComponentDesc ParseComponent(const Json& j, const std::string& path);
    FieldValue ParseValue(const Json& j, const FieldSchema& f, const std::string& path, const std::string& field);
    Vec3 ParseNumbers(const Json& j, size_t minCount, size_t maxCount, const char* expected, const std::string& path,
                      const std::string& field, float fill, double min = -Field::kDefaultLimit,
                      double max = Field::kDefaultLimit);
    float ParseFloat(const Json& j, const std::string& path, const std::string& field,
                     double min = -Field::kDefaultLimit, double max = Field::kDefaultLimit);
    /// A set-up error unless min <= v <= max.
    void CheckRange(double v, double min, double max, const std::string& path,
                    const std::string& field);
    const Schema& SchemaOf(const ComponentType& type);
    [[noreturn]] void Fail(const std::string& path, const std::string& field, const std::string& message) const;

    const ComponentRegistry& registry_;
    const AssetCatalog& assets_;
    std::map<const ComponentType*, Schema> schemas_;
    std::string file_;
};

}  // namespace eng
