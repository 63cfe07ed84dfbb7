/*
 * Collects parsed templates and proves them usable before a game World builds one. Texts are added
 * first, while template names are still plain strings; Finish() then turns the names into
 * pointers, refuses instance loops, counts entities and builds each template once in a throwaway
 * World. Each of these steps relies on the one before it, and a problem found on the way leaves as
 * a ContentError. The links are raw pointers into templates owned here, so the library must
 * outlive whatever uses them.
 */
#include "engine/content/TemplateLibrary.h"

#include <algorithm>
#include <functional>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentFiles.h"
#include "engine/content/ContentParser.h"
#include "engine/scene/World.h"

namespace eng {

TemplateLibrary::TemplateLibrary(const ComponentRegistry& registry, const AssetCatalog& assets)
    : registry_(registry), assets_(assets) {}

void TemplateLibrary::LoadFolder(const ContentFiles& files, std::string_view folder) {
    for (const std::string& rel : files.List(folder, ".json")) AddText(files.Read(rel), files.PathOf(rel));
    Finish();
}

// Names must be unique across all files added so far, not just within one. Templates stored before
// a throw stay in the library.
void TemplateLibrary::AddText(std::string_view text, const std::string& file) {
    ContentParser parser(registry_, assets_);
    FileDesc parsed = parser.ParseTemplates(text, file);
    for (EntityDesc& root : parsed.roots) {
        const std::string& name = *root.name;
        if (const JsonTemplate* old = Find(name))
            throw ContentError(file, name, "name", "duplicate template name '" + name + "' (also in " + old->File() + ")");
        // `name` refers into `root`, so it must not be read after this move.
        templates_.push_back(std::make_unique<JsonTemplate>(std::move(root), file, registry_));
    }
}

// The order matters: the cycle check follows pointers set by Link, counting recurses without a
// guard and needs the absence of cycles, and building comes last so an oversized template is
// refused before it is created.
void TemplateLibrary::Finish() {
    for (auto& t : templates_) Link(t->MutableRoot(), t->File());
    CheckCycles();
    CountAll();
    CheckByBuilding();
}

const JsonTemplate* TemplateLibrary::Find(std::string_view name) const {
    for (auto& t : templates_)
        if (t->Name() == name) return t.get();
    return nullptr;
}

// Walks the subtree and fills in both kinds of link: the instance an entity is made from, and
// template references held in field values. Names are looked up only now, so a template may use
// one that was added later.
void TemplateLibrary::Link(EntityDesc& d, const std::string& file) const {
    if (!d.instanceOf.empty()) {
        d.instance = Find(d.instanceOf);
        if (!d.instance) throw ContentError(file, d.path, "template", "missing template '" + d.instanceOf + "'");
    }
    for (ComponentDesc& c : d.components)
        for (FieldDesc& f : c.fields)
            for (FieldValue& v : f.values)
                if (auto* link = std::get_if<TemplateLink>(&v)) {
                    link->target = Find(link->name);
                    if (!link->target)
                        throw ContentError(file, d.path, c.type->name + "." + f.name,
                                           "missing template '" + link->name + "'");
                }
    for (EntityDesc& child : d.children) Link(child, file);
}

// Depth-first search over instance links. Open marks a template still being walked, so meeting it
// again closes a loop; Done ones are not walked twice.
void TemplateLibrary::CheckCycles() const {
    // Instances nest templates inside templates; a loop would build forever.
    // (Template references in fields are only pointers and may loop freely.)
    enum class Mark { None, Open, Done };
    std::vector<Mark> marks(templates_.size(), Mark::None);
    std::vector<const JsonTemplate*> trail;
    const auto indexOf = [&](const JsonTemplate* t) {
        for (size_t i = 0; i < templates_.size(); ++i)
            if (templates_[i].get() == t) return i;
        return templates_.size();
    };
    std::function<void(const JsonTemplate&)> visit;
    std::function<void(const EntityDesc&, const JsonTemplate&)> walk = [&](const EntityDesc& d, const JsonTemplate& owner) {
        if (d.instance) {
            const size_t i = indexOf(d.instance);
            if (marks[i] == Mark::Open) {
                std::string loop;
                bool on = false;
                // The trail may begin before the loop, so names are printed only from the repeated
                // template on: trail X, A, B meeting A again gives "A -> B -> A".
                for (const JsonTemplate* t : trail) {
                    on = on || t == d.instance;
                    if (on) loop += t->Name() + " -> ";
                }
                throw ContentError(owner.File(), d.path, "template",
                                   "template instances form a cycle: " + loop + d.instance->Name());
            }
            if (marks[i] == Mark::None) visit(*d.instance);
        }
        for (const EntityDesc& c : d.children) walk(c, owner);
    };
    visit = [&](const JsonTemplate& t) {
        const size_t i = indexOf(&t);
        marks[i] = Mark::Open;
        trail.push_back(&t);
        walk(t.Root(), t);
        trail.pop_back();
        marks[i] = Mark::Done;
    };
    for (auto& t : templates_)
        if (marks[indexOf(t.get())] == Mark::None) visit(*t);
}

// An instance's count already includes its root, which is this entity, so it replaces the 1: an
// instance of a 3-entity template with two plain children gives 3 + 1 + 1 = 5. Capping each sum at
// kMaxEntities + 1 prevents overflow yet still shows that the limit was passed.
size_t TemplateLibrary::CountEntities(const EntityDesc& d) {
    size_t n = d.instance ? d.instance->EntityCount() : 1;
    for (const EntityDesc& c : d.children) n = std::min(n + CountEntities(c), kMaxEntities + 1);
    return n;
}

void TemplateLibrary::CountAll() const {
    // Templates used as instances are counted first; CheckCycles made this finite.
    for (auto& t : templates_) t->SetEntityCount(0);
    std::function<void(const JsonTemplate&)> count;
    std::function<void(const EntityDesc&)> countUsed = [&](const EntityDesc& d) {
        if (d.instance && d.instance->EntityCount() == 0) count(*d.instance);
        for (const EntityDesc& c : d.children) countUsed(c);
    };
    count = [&](const JsonTemplate& t) {
        countUsed(t.Root());
        const size_t n = CountEntities(t.Root());
        if (n > kMaxEntities)
            throw ContentError(t.File(), t.Name(), "",
                               "one instance would create more than " + std::to_string(kMaxEntities) + " entities");
        for (auto& owned : templates_)  // the library owns them; instances only point
            if (owned.get() == &t) owned->SetEntityCount(n);
    };
    for (auto& t : templates_)
        if (t->EntityCount() == 0) count(*t);
}

// The scratch World is local, so the trial entities last no longer than this call.
void TemplateLibrary::CheckByBuilding() const {
    // Built under an inactive holder, nothing wakes: only constructors and
    // field binding run, which is what can still fail (references).
    World scratch;
    Entity* holder = scratch.CreateEntity("check");
    holder->SetActive(false);
    for (auto& t : templates_) t->Build(scratch, holder);
}

}  // namespace eng
