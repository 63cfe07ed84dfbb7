/*
 * Checks scene and template JSON and turns it into plain descriptions, throwing at the first
 * error. Each entry point records the file name for messages, then the walk goes down from entity
 * to component to field value, with children passing through the same entity code. The fields a
 * component may have come from a throwaway instance of it, and that list is kept per type for the
 * life of the parser. The entity's path and the field label travel down as arguments, so an error
 * can name the exact spot.
 */
#include "engine/content/ContentParser.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>

#include <cxxabi.h>

#include "engine/content/AssetCatalog.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentError.h"

namespace eng {

namespace {

constexpr size_t kShownChars = 40;
// An entity's own scale on any axis, and its rotation (turns beyond a full one are fine).
constexpr double kMaxScale = 1000;
constexpr double kMaxDegrees = 100000;

// A short rendering of a JSON value for messages.
std::string Brief(const Json& j) {
    // The replace handler puts a substitute character where the text is not valid UTF-8; the
    // default handler would throw in the middle of building an error message.
    std::string s = j.dump(-1, ' ', false, Json::error_handler_t::replace);
    // The limit counts bytes and the dots come on top: a rendering of 50 bytes comes out as 40
    // plus 3.
    if (s.size() > kShownChars) s = s.substr(0, kShownChars) + "...";
    return s;
}

std::string Found(const Json& j) {
    const char* what = "a value";
    switch (j.type()) {
        // Returns at once because the value would only repeat the word. Other types show both, so
        // 1.5 gives "found a number 1.5".
        case Json::value_t::null: return "found null";
        case Json::value_t::boolean: what = "a bool"; break;
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: what = "an integer"; break;
        case Json::value_t::number_float: what = "a number"; break;
        case Json::value_t::string: what = "a string"; break;
        case Json::value_t::array: what = "a list"; break;
        case Json::value_t::object: what = "an object"; break;
        default: break;
    }
    return std::string("found ") + what + " " + Brief(j);
}

std::string Expected(FieldKind kind) {
    // There is no default case, so a compiler that warns about unhandled enumerators can point out
    // a new kind that lacks a text here.
    switch (kind) {
        case FieldKind::Bool: return "true or false";
        case FieldKind::Int: return "an integer";
        case FieldKind::Float: return "a number";
        case FieldKind::String: return "a string";
        case FieldKind::Vec2: return "[x, y]";
        case FieldKind::Vec3: return "[x, y, z]";
        case FieldKind::Color: return "a colour [r, g, b] or [r, g, b, a]";
        case FieldKind::Template: return "{\"template\": \"Name\"} or null";
        case FieldKind::Image: return "an image name";
        case FieldKind::Clip: return "an audio clip name";
        case FieldKind::Controller: return "an animator controller name";
        case FieldKind::Scene: return "a scene name";
        case FieldKind::EntityRef:
        case FieldKind::BehaviourRef: return "{\"ref\": \"Path/To/Entity\"} or null";
    }
    return "a value";
}

// Writes `out` only when it returns true; the caller's variable is uninitialised until then.
bool IsAsset(FieldKind k, AssetKind& out) {
    switch (k) {
        case FieldKind::Image: out = AssetKind::Image; return true;
        case FieldKind::Clip: out = AssetKind::Clip; return true;
        case FieldKind::Controller: out = AssetKind::Controller; return true;
        case FieldKind::Scene: out = AssetKind::Scene; return true;
        default: return false;
    }
}

std::string Join(const std::string& parent, const std::string& name) {
    // A root has an empty parent path and gets "Hero", not "/Hero"; a child gets "Hero/Arm".
    return parent.empty() ? name : parent + "/" + name;
}

// The one key of a `{"key": "text"}` object, or nullptr when `j` is not that shape.
const Json* SingleStringKey(const Json& j, const char* key) {
    // The size test also refuses an object that has the right key and another one beside it.
    if (!j.is_object() || j.size() != 1) return nullptr;
    auto it = j.find(key);
    if (it == j.end() || !it->is_string()) return nullptr;
    // Points into `j`, so the result lives only as long as the document does.
    return &*it;
}

}  // namespace

ContentParser::ContentParser(const ComponentRegistry& registry, const AssetCatalog& assets)
    : registry_(registry), assets_(assets) {}

void ContentParser::Fail(const std::string& path, const std::string& field, const std::string& message) const {
    // Relies on `file_`, which both entry points set before they parse anything.
    throw ContentError(file_, path, field, message);
}

std::string ContentParser::TypeName(const ComponentRegistry& registry, std::type_index type,
                                    const std::string& fallback) {
    // The registered name is what content authors write, so it wins. Only a type the registry
    // lacks goes on to have `fallback` demangled.
    if (const ComponentType* t = registry.FindType(type)) return t->name;
    int status = 0;
    // The demangler returns memory from malloc, hence std::free as the deleter. On failure the
    // pointer is null, the deleter does not run, and `fallback` is returned unchanged.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(fallback.c_str(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : fallback;
}

const ContentParser::Schema& ContentParser::SchemaOf(const ComponentType& type) {
    // Keyed by the address of the registry's entry. References into a std::map survive later
    // insertions, so a caller may keep the returned schema while other types are added.
    auto it = schemas_.find(&type);
    if (it != schemas_.end()) return it->second;
    // A throwaway instance lists its fields; only names and kinds are kept.
    std::unique_ptr<Behaviour> probe = type.make();
    // The table describes members of `probe`, so what is needed from it is copied out before both
    // go away at the end of the function.
    FieldTable table;
    probe->Fields(table);
    Schema s;
    for (const Field& f : table.Fields()) {
        // The position in this list becomes FieldDesc::index, which EntityBuilder::Bind tries
        // first on the real behaviour.
        s.fields.push_back({f.name, f.kind, f.list, TypeName(registry_, f.refTypeId, f.refType), f.min, f.max});
        s.names += (s.names.empty() ? "" : ", ") + f.name;
    }
    return schemas_.emplace(&type, std::move(s)).first->second;
}

FileDesc ContentParser::ParseScene(std::string_view text, const std::string& file) {
    file_ = file;
    const Json doc = JsonReader::Parse(text, file);
    if (!doc.is_object()) Fail("", "", "a scene file is an object { \"entities\": [...] }, " + Found(doc));
    // Unknown keys are looked for before the missing list, so a misspelt "entites" is reported by
    // its own name and not as an absent "entities".
    for (auto& [key, value] : doc.items())
        if (key != "entities") Fail("", key, "unknown key in a scene file (expected \"entities\")");
    auto it = doc.find("entities");
    if (it == doc.end()) Fail("", "entities", "a scene file needs a list of entities");
    if (!it->is_array()) Fail("", "entities", "expected a list of entities, " + Found(*it));
    FileDesc out;
    out.file = file;
    // An empty list is accepted and gives a scene without roots.
    for (const Json& e : *it) out.roots.push_back(ParseEntity(e, "", false));
    return out;
}

FileDesc ContentParser::ParseTemplates(std::string_view text, const std::string& file) {
    file_ = file;
    const Json doc = JsonReader::Parse(text, file);
    FileDesc out;
    out.file = file;
    if (doc.is_array()) {
        // Passing true makes a name compulsory for the template itself; its children are parsed
        // with false and may go without.
        for (const Json& t : doc) out.roots.push_back(ParseEntity(t, "", true));
    } else if (doc.is_object()) {
        out.roots.push_back(ParseEntity(doc, "", true));
    } else {
        Fail("", "", "a template file holds a template object or a list of them, " + Found(doc));
    }
    return out;
}

// Optional members are set only for keys that are present. EntityBuilder::Create skips the unset
// ones, so an instance keeps whatever its template gave it for everything the scene does not
// mention.
EntityDesc ContentParser::ParseEntity(const Json& j, const std::string& parentPath, bool templateRoot) {
    if (!j.is_object()) Fail(parentPath, "", "expected an entity object, " + Found(j));
    EntityDesc d;
    // The name comes first: every later message names the entity by its path.
    if (auto it = j.find("template"); it != j.end()) {
        // Errors in this key and in the name carry the parent's path, as the entity has no path of
        // its own yet.
        if (!it->is_string() || it->get_ref<const std::string&>().empty())
            Fail(parentPath, "template", "expected a template name, " + Found(*it));
        d.instanceOf = it->get<std::string>();
    }
    if (auto it = j.find("name"); it != j.end()) {
        if (!it->is_string() || it->get_ref<const std::string&>().empty())
            Fail(parentPath, "name", "expected a non-empty string, " + Found(*it));
        d.name = it->get<std::string>();
    } else if (templateRoot) {
        Fail(parentPath, "name", "a template needs a name");
    }
    // Falls back from the name to the template's name, then to "Entity", the name Create gives a
    // plain entity without one. An unnamed instance of "Crate" under "Street" becomes
    // "Street/Crate". Paths serve messages only and need not be unique.
    d.path = Join(parentPath, d.name ? *d.name : !d.instanceOf.empty() ? d.instanceOf : std::string("Entity"));

    for (auto& [key, value] : j.items()) {
        if (key == "name" || key == "template") continue;
        if (key == "tag") {
            if (!value.is_string()) Fail(d.path, key, "expected a string, " + Found(value));
            d.tag = value.get<std::string>();
        } else if (key == "active") {
            if (!value.is_boolean()) Fail(d.path, key, "expected true or false, " + Found(value));
            d.active = value.get<bool>();
        } else if (key == "position") {
            // Two numbers are enough: [3, 4] gives (3, 4, 0). Scale below fills with 1 instead, so
            // [2, 2] gives (2, 2, 1) and leaves z unscaled.
            d.position = ParseNumbers(value, 2, 3, "[x, y, z]", d.path, key, 0);
        } else if (key == "rotation") {
            // Needs all three angles, since a list of two would not make clear which axes it
            // means.
            d.rotation = ParseNumbers(value, 3, 3, "[x, y, z] in degrees", d.path, key, 0, -kMaxDegrees, kMaxDegrees);
        } else if (key == "scale") {
            // Scales multiply down the tree and into every picture drawn.
            d.scale = ParseNumbers(value, 2, 3, "[x, y, z]", d.path, key, 1, -kMaxScale, kMaxScale);
        } else if (key == "components") {
            if (!value.is_array()) Fail(d.path, key, "expected a list of components, " + Found(value));
            for (const Json& c : value) d.components.push_back(ParseComponent(c, d.path));
        } else if (key == "children") {
            if (!value.is_array()) Fail(d.path, key, "expected a list of entities, " + Found(value));
            for (const Json& c : value) d.children.push_back(ParseEntity(c, d.path, false));
        } else {
            Fail(d.path, key,
                 "unknown key (an entity has name, tag, active, position, rotation, scale, components, children, "
                 "template)");
        }
    }
    return d;
}

// Looks the type up first, then matches every other key against that type's schema. A field left
// out gets no FieldDesc, so the behaviour keeps the value it already has.
ComponentDesc ContentParser::ParseComponent(const Json& j, const std::string& path) {
    if (!j.is_object()) Fail(path, "components", "expected a component object {\"type\": ...}, " + Found(j));
    auto t = j.find("type");
    if (t == j.end() || !t->is_string()) Fail(path, "components", "a component needs a \"type\" name");
    const std::string& typeName = t->get_ref<const std::string&>();
    ComponentDesc c;
    c.type = registry_.Find(typeName);
    if (!c.type) Fail(path, "components", "unknown component type '" + typeName + "'");
    const Schema& schema = SchemaOf(*c.type);
    for (auto& [key, value] : j.items()) {
        if (key == "type") continue;
        // Messages name a field by component and key, as in "Mover.speed".
        const std::string label = typeName + "." + key;
        // Taken before the field lookup, so this key always means the component's own switch.
        if (key == "enabled") {
            if (!value.is_boolean()) Fail(path, label, "expected true or false, " + Found(value));
            c.enabled = value.get<bool>();
            continue;
        }
        // A linear search; ending at the size of the list means the key matched no field.
        size_t index = 0;
        while (index < schema.fields.size() && schema.fields[index].name != key) ++index;
        if (index == schema.fields.size())
            Fail(path, label,
                 "unknown field of " + typeName + (schema.names.empty() ? " (it has none)" : " (it has " + schema.names + ")"));
        const FieldSchema& f = schema.fields[index];
        FieldDesc fd;
        fd.name = key;
        fd.index = index;
        fd.kind = f.kind;
        fd.list = f.list;
        // An empty list is still recorded, with no values, and when bound it empties the
        // behaviour's list.
        if (f.list) {
            if (!value.is_array()) Fail(path, label, "expected a list of " + Expected(f.kind) + ", " + Found(value));
            fd.values.reserve(value.size());
            for (const Json& v : value) fd.values.push_back(ParseValue(v, f, path, label));
        } else {
            // A single value goes into the same vector, so a field that is not a list has exactly
            // one entry, which Bind takes with front().
            fd.values.push_back(ParseValue(value, f, path, label));
        }
        c.fields.push_back(std::move(fd));
    }
    return c;
}

float ContentParser::ParseFloat(const Json& j, const std::string& path, const std::string& field, double min,
                               double max) {
    if (!j.is_number()) Fail(path, field, "expected a number, " + Found(j));
    // Tested as a double before narrowing. 1e39 is a valid double but lies beyond the largest
    // float, about 3.4e38, and converting it would be undefined behaviour. Integers are accepted
    // here too.
    const double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
        Fail(path, field, "number out of range: " + Brief(j));
    CheckRange(d, min, max, path, field);
    return static_cast<float>(d);
}

void ContentParser::CheckRange(double v, double min, double max, const std::string& path,
                               const std::string& field) {
    // Both ends are inclusive. Written this way round, the test also sends NaN to the error,
    // because every comparison with it is false.
    if (v >= min && v <= max) return;
    const auto number = [](double x) {
        // %g keeps six significant digits, so 1234567 is shown as 1.23457e+06; 32 characters hold
        // any result in that form.
        char text[32];
        std::snprintf(text, sizeof text, "%g", x);
        return std::string(text);
    };
    Fail(path, field, number(v) + " is out of range (expected " + number(min) + " to " + number(max) + ")");
}

Vec3 ContentParser::ParseNumbers(const Json& j, size_t minCount, size_t maxCount, const char* expected,
                                 const std::string& path, const std::string& field, float fill, double min,
                                 double max) {
    // The count is checked before the loop because it bounds the writes into `v`: `maxCount` must
    // not exceed 4. Only the first three numbers are returned.
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount)
        Fail(path, field, std::string("expected ") + expected + ", " + Found(j));
    float v[4] = {fill, fill, fill, fill};
    for (size_t i = 0; i < j.size(); ++i) v[i] = ParseFloat(j[i], path, field, min, max);
    return {v[0], v[1], v[2]};
}

// The alternative returned for each kind must be the one that Store in EntityBuilder.cpp takes out
// with std::get, which throws on a mismatch. References and templates may also be null, which is
// returned as std::monostate.
FieldValue ContentParser::ParseValue(const Json& j, const FieldSchema& f, const std::string& path,
                                     const std::string& field) {
    const auto wrong = [&]() { Fail(path, field, "expected " + Expected(f.kind) + ", " + Found(j)); };
    AssetKind asset;
    switch (f.kind) {
        case FieldKind::Bool:
            if (!j.is_boolean()) wrong();
            return j.get<bool>();
        case FieldKind::Int: {
            // Goes by how the number was written: 3 is accepted, while 3.0 parses as a
            // floating-point value and is refused.
            if (!j.is_number_integer()) wrong();
            // Unsigned values are compared as unsigned. Read as int64_t, 18446744073709551615
            // would turn into -1 and slip through the int limits.
            if (j.is_number_unsigned() ? j.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max())
                                       : (j.get<int64_t>() < std::numeric_limits<int>::min() ||
                                          j.get<int64_t>() > std::numeric_limits<int>::max()))
                Fail(path, field, "integer out of range: " + Brief(j));
            // The value is known to fit an int here, so it converts to double exactly and the
            // comparison loses nothing.
            CheckRange(static_cast<double>(j.get<int64_t>()), f.min, f.max, path, field);
            return static_cast<int>(j.get<int64_t>());
        }
        case FieldKind::Float: return ParseFloat(j, path, field, f.min, f.max);
        case FieldKind::String:
            if (!j.is_string()) wrong();
            return j.get<std::string>();
        case FieldKind::Vec2: {
            const Vec3 v = ParseNumbers(j, 2, 2, "[x, y]", path, field, 0, f.min, f.max);
            return Vec2{v.x, v.y};
        }
        case FieldKind::Vec3: return ParseNumbers(j, 2, 3, "[x, y, z]", path, field, 0, f.min, f.max);
        case FieldKind::Color: {
            if (!j.is_array() || j.size() < 3 || j.size() > 4) wrong();
            Color c;
            c.r = ParseFloat(j[0], path, field, f.min, f.max);
            c.g = ParseFloat(j[1], path, field, f.min, f.max);
            c.b = ParseFloat(j[2], path, field, f.min, f.max);
            // With three numbers, alpha keeps the value a default Color has.
            if (j.size() == 4) c.a = ParseFloat(j[3], path, field, f.min, f.max);
            return c;
        }
        case FieldKind::Template: {
            if (j.is_null()) return std::monostate{};
            const Json* name = SingleStringKey(j, "template");
            if (!name || name->get_ref<const std::string&>().empty()) wrong();
            // Only the name is known at this point; the pointer beside it is what Store later
            // hands to the behaviour.
            return TemplateLink{name->get<std::string>(), nullptr};
        }
        case FieldKind::EntityRef:
        case FieldKind::BehaviourRef: {
            if (j.is_null()) return std::monostate{};
            const Json* text = SingleStringKey(j, "ref");
            if (!text) wrong();
            PathRef ref;
            ref.text = text->get<std::string>();
            // "." leaves `steps` empty, which Resolve takes to mean the root. Anything else is
            // split at slashes, so "Body/Arm/0" gives "Body", "Arm" and "0".
            if (ref.text != ".") {
                size_t start = 0;
                for (;;) {
                    const size_t slash = ref.text.find('/', start);
                    // When no slash is left, npos as the length takes the rest of the text.
                    std::string step = ref.text.substr(start, slash == std::string::npos ? slash : slash - start);
                    // Catches "", "/A", "A//B" and "A/". For "A/" the first step is "A", `start`
                    // becomes 2, the end of the text, and the second step comes out empty.
                    if (step.empty())
                        Fail(path, field, "reference '" + ref.text + "': empty step (write names or indices split by '/', or '.' for the root)");
                    ref.steps.push_back(std::move(step));
                    if (slash == std::string::npos) break;
                    start = slash + 1;
                }
            }
            return ref;
        }
        // The asset kinds leave the switch here and are handled together below.
        default: break;
    }
    if (IsAsset(f.kind, asset)) {
        if (!j.is_string()) wrong();
        const std::string& name = j.get_ref<const std::string&>();
        // An empty name is "none" (a sprite that draws nothing).
        if (!name.empty() && !assets_.Has(asset, name))
            Fail(path, field, std::string("missing ") + AssetCatalog::Label(asset) + " '" + name + "'" +
                                  assets_.MissingNote());
        return name;
    }
    // Reached only by a kind that neither the switch nor IsAsset handles. The lambda throws, but
    // the compiler is not told so, hence the return after it.
    wrong();
    return std::monostate{};
}

}  // namespace eng
