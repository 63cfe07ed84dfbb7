/*
 * Makes live entities from parsed descriptions in two passes. Create walks a description from
 * parent to children, makes the entities, attaches behaviours and queues each component that sets
 * fields. BindTemplate or BindScene then writes the queued fields, once the whole tree exists for
 * references to be looked up in. The queue points at the descriptions and the behaviours, so both
 * must stay alive and in place until the bind. If either pass throws, Abandon puts away what
 * Create recorded.
 */
#include "engine/content/EntityBuilder.h"

#include <typeindex>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentParser.h"
#include "engine/content/JsonTemplate.h"
#include "engine/scene/World.h"

namespace eng {

namespace {

// Writes one converted value where a value field (or a new list element) lives.
void Store(void* target, FieldKind kind, bool assetAsString, const FieldValue& v) {
    // The casts are unchecked, so `kind` must be the field's real kind; Bind compares it with the
    // live field before calling. `assetAsString` marks an asset field held as a plain string and
    // not as a reference object.
    switch (kind) {
        case FieldKind::Bool: *static_cast<bool*>(target) = std::get<bool>(v); break;
        case FieldKind::Int: *static_cast<int*>(target) = std::get<int>(v); break;
        case FieldKind::Float: *static_cast<float*>(target) = std::get<float>(v); break;
        case FieldKind::String: *static_cast<std::string*>(target) = std::get<std::string>(v); break;
        case FieldKind::Vec2: *static_cast<Vec2*>(target) = std::get<Vec2>(v); break;
        case FieldKind::Vec3: *static_cast<Vec3*>(target) = std::get<Vec3>(v); break;
        case FieldKind::Color: *static_cast<Color*>(target) = std::get<Color>(v); break;
        case FieldKind::Template:
            *static_cast<TemplateRef*>(target) =
                std::holds_alternative<TemplateLink>(v) ? std::get<TemplateLink>(v).target : nullptr;
            break;
        case FieldKind::Image:
        case FieldKind::Clip:
        case FieldKind::Controller:
        case FieldKind::Scene: {
            const std::string& name = std::get<std::string>(v);
            if (assetAsString || kind == FieldKind::Scene)
                *static_cast<std::string*>(target) = name;
            else if (kind == FieldKind::Image)
                static_cast<ImageRef*>(target)->name = name;
            else if (kind == FieldKind::Clip)
                static_cast<ClipRef*>(target)->name = name;
            else
                static_cast<ControllerRef*>(target)->name = name;
            break;
        }
        case FieldKind::EntityRef:
        case FieldKind::BehaviourRef: break;  // bound through Field::bind
    }
}

bool IsRef(FieldKind k) { return k == FieldKind::EntityRef || k == FieldKind::BehaviourRef; }

// A child index written as digits ("0", "12"); -1 otherwise.
int IndexStep(const std::string& step) {
    // Six digits at most keep `n` within 999999, so the sum cannot overflow. Signs and spaces are
    // refused.
    if (step.empty() || step.size() > 6) return -1;
    int n = 0;
    for (char c : step) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

}  // namespace

EntityBuilder::EntityBuilder(World& world, const ComponentRegistry& registry, const std::string& file)
    : world_(world), registry_(registry), file_(file) {}

Entity* EntityBuilder::Create(const EntityDesc& d, Entity* parent) {
    Entity* e;
    if (d.instance) {
        // The template builds its own tree first; the settings below are then laid over its root,
        // and only those the description gives.
        e = d.instance->Build(world_, parent);
        if (d.name) e->SetName(*d.name);
    } else {
        e = world_.CreateEntity(d.name ? *d.name : std::string("Entity"), parent);
    }
    // Recorded before anything else is set, so Abandon finds this entity even if a later step here
    // throws.
    made_.push_back(e);
    if (d.tag) e->SetTag(*d.tag);
    if (d.active) e->SetActive(*d.active);
    Transform& t = e->transform();
    if (d.position) t.SetLocalPosition(*d.position);
    if (d.rotation) t.SetLocalEulerAngles(*d.rotation);
    if (d.scale) t.SetLocalScale(*d.scale);

    for (const ComponentDesc& c : d.components) {
        Behaviour* b = nullptr;
        // On an instance, a component of a type the template already has sets
        // fields of that one; any other type is added.
        if (d.instance)
            for (auto& have : e->Behaviours()) {
                const Behaviour& existing = *have;
                // typeid on the reference gives the object's actual class, so the match is exact:
                // a class derived from the wanted one does not count.
                if (std::type_index(typeid(existing)) == c.type->type) {
                    b = have.get();
                    break;
                }
            }
        // On a plain entity `b` is still null here, so each listed component is attached, even two
        // of one type.
        if (!b) b = e->Attach(c.type->make(), c.type->hooks);
        if (c.enabled) b->SetEnabled(*c.enabled);
        // Fields wait for the bind, because a reference may name an entity that has not been
        // created yet.
        if (!c.fields.empty()) pending_.push_back({b, &c, &d});
    }
    // Children listed on an instance are added beside those its template built.
    for (const EntityDesc& child : d.children) Create(child, e);
    return e;
}

void EntityBuilder::Abandon() {
    // All of them go inactive before the first is destroyed, so none is left active while others
    // are being removed. Clearing both lists makes a second call do nothing.
    for (Entity* e : made_) e->SetActive(false);
    for (Entity* e : made_) world_.Destroy(e);
    made_.clear();
    pending_.clear();
}

void EntityBuilder::BindTemplate(Entity* root) { Bind({root}, true); }

void EntityBuilder::BindScene(const std::vector<Entity*>& roots) { Bind(roots, false); }

std::string EntityBuilder::Label(const Pending& p, const std::string& field) const {
    return p.component->type->name + "." + field;
}

void EntityBuilder::Bind(const std::vector<Entity*>& roots, bool singleRoot) {
    for (const Pending& p : pending_) {
        // A fresh table for each entry, since its targets point into this one behaviour.
        FieldTable table;
        p.behaviour->Fields(table);
        const auto& fields = table.Fields();
        for (const FieldDesc& fd : p.component->fields) {
            // The index from parsing is a shortcut that counts only if the name there agrees;
            // otherwise the field is searched by name.
            const Field* f = fd.index < fields.size() && fields[fd.index].name == fd.name ? &fields[fd.index]
                                                                                         : table.Find(fd.name);
            if (!f || f->kind != fd.kind || f->list != fd.list)
                throw ContentError(file_, p.entity->path, Label(p, fd.name), "the field changed since it was read");
            if (IsRef(f->kind)) {
                // Cleared first so that values from content replace what a template or the
                // behaviour had put in the list and are not added to it.
                if (f->list && f->clear) f->clear();
                for (const FieldValue& v : fd.values) {
                    Entity* target = nullptr;
                    if (const auto* ref = std::get_if<PathRef>(&v))
                        target = Resolve(*ref, roots, singleRoot, p, fd.name);
                    // A null reference binds a null target. False means the entity was found but
                    // lacks the behaviour the field asks for.
                    if (!f->bind(target))
                        throw ContentError(file_, p.entity->path, Label(p, fd.name),
                                           "reference '" + std::get<PathRef>(v).text + "' leads to entity '" +
                                               target->Name() + "', which has no " +
                                               ContentParser::TypeName(registry_, f->refTypeId, f->refType));
                }
            } else if (f->list) {
                f->clear();
                for (const FieldValue& v : fd.values) Store(f->append(), f->kind, false, v);
            } else {
                Store(f->target, f->kind, f->assetAsString, fd.values.front());
            }
        }
    }
    pending_.clear();
}

// Follows the steps one level at a time, starting from the root's children in a template and from
// the list of roots in a scene.
Entity* EntityBuilder::Resolve(const PathRef& ref, const std::vector<Entity*>& roots, bool singleRoot,
                               const Pending& p, const std::string& field) const {
    const auto fail = [&](const std::string& why) {
        throw ContentError(file_, p.entity->path, Label(p, field), "reference '" + ref.text + "' " + why);
    };
    if (ref.steps.empty()) {
        if (!singleRoot) fail("names no entity: a scene has no single root");
        return roots.front();
    }
    const std::vector<Entity*>* level = singleRoot ? &roots.front()->transform().Children() : &roots;
    std::string where = singleRoot ? "the template root" : "the scene";
    Entity* at = nullptr;
    for (const std::string& step : ref.steps) {
        Entity* found = nullptr;
        int named = 0;
        // Goes through the whole level without stopping at the first match, because a second one
        // of the same name makes the step ambiguous.
        for (Entity* e : *level)
            if (e->Name() == step) {
                if (!found) found = e;
                ++named;
            }
        if (named > 1)
            fail("is ambiguous: " + where + " has " + std::to_string(named) + " entities named '" + step +
                 "' (a reference needs the name unique)");
        // Names win over indices: "2" means a child called "2" if there is one, else the third
        // child. With three children "2" is the last valid index and "3" fails. An index can also
        // pick one of several entities sharing a name.
        if (!found) {
            const int index = IndexStep(step);
            if (index < 0 || index >= static_cast<int>(level->size()))
                fail("leads nowhere: " + where + " has no child '" + step + "' (" + std::to_string(level->size()) +
                     " children)");
            found = (*level)[static_cast<size_t>(index)];
        }
        at = found;
        level = &at->transform().Children();
        where = "'" + at->Name() + "'";
    }
    return at;
}

}  // namespace eng
