#pragma once
// The fields of a behaviour that scene and template files may set. A behaviour
// lists them in Fields(FieldTable&); the content loader binds values to them
// by name and reports unknown fields and wrong value types as set-up errors.

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Vec.h"
#include "engine/render/Color.h"
#include "engine/scene/Ref.h"

namespace eng {

class Entity;
class Template;

// Named assets a field may refer to; the loader checks that each exists.
struct ImageRef { std::string name; };       ///< an image of the art atlas
struct ClipRef { std::string name; };        ///< an audio clip
struct ControllerRef { std::string name; };  ///< an animator controller
using TemplateRef = const Template*;         ///< a template of the content library

enum class FieldKind {
    Bool, Int, Float, String, Vec2, Vec3, Color,
    Template, Image, Clip, Controller,
    Scene,         ///< a scene name (a string field added with AddAsset)
    EntityRef,     ///< a path to an entity inside the scene or template
    BehaviourRef,  ///< a path to an entity that carries the wanted behaviour
};

struct Field {
    std::string name;
    FieldKind kind = FieldKind::Int;
    bool list = false;                      ///< a JSON array of `kind`
    void* target = nullptr;                 ///< the value (not for refs or lists)
    std::function<void()> clear;            ///< lists: empties the list
    std::function<void*()> append;          ///< lists of values: a new element to fill
    std::function<bool(Entity*)> bind;      ///< refs: sets (or appends) the target; false if unfit
    std::string refType;                    ///< refs: what the target must carry, for messages
    std::type_index refTypeId = typeid(void);  ///< refs: the behaviour type wanted (void for entities)
    bool assetAsString = false;             ///< asset kinds: `target` is a std::string, not the *Ref struct
    /// Numbers (ints, floats, each element of a vector, colour or list) must
    /// lie in [min, max]. A number some code divides by, scales by or counts
    /// with sets its own limits; the rest stay within a world's reach.
    static constexpr double kDefaultLimit = 1e6;
    double min = -kDefaultLimit;
    double max = kDefaultLimit;
};

class FieldTable {
public:
    void Add(std::string_view name, bool& v) { Value(name, FieldKind::Bool, &v); }
    void Add(std::string_view name, int& v) { Value(name, FieldKind::Int, &v); }
    void Add(std::string_view name, float& v) { Value(name, FieldKind::Float, &v); }
    void Add(std::string_view name, std::string& v) { Value(name, FieldKind::String, &v); }
    void Add(std::string_view name, Vec2& v) { Value(name, FieldKind::Vec2, &v); }
    void Add(std::string_view name, Vec3& v) { Value(name, FieldKind::Vec3, &v); }
    void Add(std::string_view name, Color& v) { Value(name, FieldKind::Color, &v); }
    void Add(std::string_view name, TemplateRef& v) { Value(name, FieldKind::Template, &v); }
    void Add(std::string_view name, ImageRef& v) { Value(name, FieldKind::Image, &v); }
    void Add(std::string_view name, ClipRef& v) { Value(name, FieldKind::Clip, &v); }
    void Add(std::string_view name, ControllerRef& v) { Value(name, FieldKind::Controller, &v); }
    /// An asset name kept as a plain string; `kind` is Image, Clip, Controller or Scene.
    void AddAsset(std::string_view name, FieldKind kind, std::string& v) {
        Value(name, kind, &v);
        fields_.back().assetAsString = true;
    }

    template <class T>
    void Add(std::string_view name, Ref<T>& ref) {
        Field f = RefField<T>(name);
        f.bind = [&ref](Entity* e) { return Assign(ref, e); };
        fields_.push_back(std::move(f));
    }

    template <class T>
    void Add(std::string_view name, std::vector<T>& list) {
        Field f;
        f.name = std::string(name);
        f.list = true;
        f.clear = [&list] { list.clear(); };
        if constexpr (IsRef<T>::value) {
            using Target = typename IsRef<T>::Target;
            Field r = RefField<Target>(name);
            f.kind = r.kind;
            f.refType = r.refType;
            f.refTypeId = r.refTypeId;
            f.bind = [&list](Entity* e) {
                T ref;
                if (!Assign(ref, e)) return false;
                list.push_back(ref);
                return true;
            };
        } else {
            f.kind = KindOf<T>();
            f.append = [&list]() -> void* { return &list.emplace_back(); };
        }
        fields_.push_back(std::move(f));
    }

    /// Limits the numbers of the field added last to [min, max] (see Field::min).
    void Within(double min, double max) {
        fields_.back().min = min;
        fields_.back().max = max;
    }

    const std::vector<Field>& Fields() const { return fields_; }
    const Field* Find(std::string_view name) const {
        for (auto& f : fields_)
            if (f.name == name) return &f;
        return nullptr;
    }

private:
    template <class T>
    struct IsRef : std::false_type {};
    template <class T>
    struct IsRef<Ref<T>> : std::true_type { using Target = T; };

    template <class T>
    static constexpr FieldKind KindOf() {
        if constexpr (std::is_same_v<T, bool>) return FieldKind::Bool;
        else if constexpr (std::is_same_v<T, int>) return FieldKind::Int;
        else if constexpr (std::is_same_v<T, float>) return FieldKind::Float;
        else if constexpr (std::is_same_v<T, std::string>) return FieldKind::String;
        else if constexpr (std::is_same_v<T, Vec2>) return FieldKind::Vec2;
        else if constexpr (std::is_same_v<T, Vec3>) return FieldKind::Vec3;
        else if constexpr (std::is_same_v<T, Color>) return FieldKind::Color;
        else if constexpr (std::is_same_v<T, TemplateRef>) return FieldKind::Template;
        else if constexpr (std::is_same_v<T, ImageRef>) return FieldKind::Image;
        else if constexpr (std::is_same_v<T, ClipRef>) return FieldKind::Clip;
        else {
            static_assert(std::is_same_v<T, ControllerRef>, "unsupported field type");
            return FieldKind::Controller;
        }
    }

    template <class T>
    static Field RefField(std::string_view name) {
        Field f;
        f.name = std::string(name);
        if constexpr (std::is_same_v<T, Entity>) {
            f.kind = FieldKind::EntityRef;
            f.refType = "entity";
        } else {
            f.kind = FieldKind::BehaviourRef;
            f.refType = TypeLabel<T>();
            f.refTypeId = std::type_index(typeid(T));
        }
        return f;
    }

    template <class T>
    static bool Assign(Ref<T>& ref, Entity* e);

    template <class T>
    static std::string TypeLabel() { return typeid(T).name(); }

    void Value(std::string_view name, FieldKind kind, void* target) {
        Field f;
        f.name = std::string(name);
        f.kind = kind;
        f.target = target;
        fields_.push_back(std::move(f));
    }

    std::vector<Field> fields_;
};

}  // namespace eng

#include "engine/scene/Entity.h"

namespace eng {

template <class T>
bool FieldTable::Assign(Ref<T>& ref, Entity* e) {
    if (!e) {
        ref = nullptr;
        return true;  // null is a valid "none"
    }
    if constexpr (std::is_same_v<T, Entity>) {
        ref = e;
        return true;
    } else {
        T* b = e->Get<T>();
        ref = b;
        return b != nullptr;
    }
}

}  // namespace eng
