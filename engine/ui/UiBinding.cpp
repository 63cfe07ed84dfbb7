/*
 * Turns binding text into a path, an op and an optional argument, and carries it out on an entity.
 * Parse only splits the text; Invoke finds the target through Resolve each time, unless one is
 * held directly. SetActive is handled here, and other ops go to the target as messages.
 */
#include "engine/ui/UiBinding.h"

#include <charconv>
#include <vector>

#include "engine/core/ParseFloat.h"
#include "engine/scene/Entity.h"
#include "engine/scene/World.h"

namespace eng {

namespace {

// The whole text must be read as an int to count as one: "3" is an int, while "3.5" stops at the
// point and is tried as a float. Anything else stays a string.
MessageArg ParseArg(std::string_view s) {
    int i = 0;
    auto [iend, ierr] = std::from_chars(s.data(), s.data() + s.size(), i);
    if (ierr == std::errc() && iend == s.data() + s.size()) return i;
    float f = 0;
    if (ParseFloat(s, f)) return f;
    return std::string(s);
}

// Floats and other words give no answer, so SetActive with such an argument does nothing.
std::optional<bool> ParseBool(const MessageArg& a) {
    if (auto* i = std::get_if<int>(&a)) return *i != 0;
    if (auto* s = std::get_if<std::string>(&a)) {
        if (*s == "true") return true;
        if (*s == "false") return false;
    }
    return std::nullopt;
}

// Follows `path` down from the entities of `level`; nullptr where it leads nowhere.
Entity* Follow(const std::vector<Entity*>& level, std::string_view path) {
    const std::vector<Entity*>* at = &level;
    Entity* found = nullptr;
    while (true) {
        const size_t slash = path.find('/');
        const std::string_view step = path.substr(0, slash);
        found = nullptr;
        // The first entity with the name wins, and there is no going back to a later namesake if
        // the rest of the path fails under it.
        for (Entity* e : *at)
            if (e->Name() == step) {
                found = e;
                break;
            }
        const bool digits = !step.empty() && step.find_first_not_of("0123456789") == std::string_view::npos;
        // A number is an index from 0 only when no entity has it as a name, so "1" is normally the
        // second child.
        if (!found && digits) {
            size_t index = 0;
            std::from_chars(step.data(), step.data() + step.size(), index);
            if (index < at->size()) found = (*at)[index];
        }
        if (!found || slash == std::string_view::npos) return found;
        at = &found->transform().Children();
        path = path.substr(slash + 1);
    }
}

}  // namespace

std::optional<UiBinding> UiBinding::Parse(std::string_view text) {
    UiBinding b;
    std::string_view head = text;
    // The argument is cut off before the colon is sought, so it may hold colons itself.
    // "Menu/Panel:SetActive(false)" gives path "Menu/Panel", op "SetActive" and the string
    // "false".
    if (!head.empty() && head.back() == ')') {
        const size_t open = head.rfind('(');
        if (open == std::string_view::npos) return std::nullopt;
        b.arg = ParseArg(head.substr(open + 1, head.size() - open - 2));
        head = head.substr(0, open);
    }
    const size_t colon = head.rfind(':');
    // Both sides of the last colon must be non-empty.
    if (colon == std::string_view::npos || colon == 0 || colon + 1 == head.size()) return std::nullopt;
    b.path = std::string(head.substr(0, colon));
    b.op = std::string(head.substr(colon + 1));
    return b;
}

Entity* UiBinding::Resolve(Entity& from, std::string_view path) {
    if (path.empty()) return nullptr;
    // Searches the widget's own children, then those of each ancestor, so the nearest match wins
    // over a namesake elsewhere. Root entities have no parent to list them and are tried last.
    for (Entity* e = &from; e; e = e->transform().Parent())
        if (Entity* t = Follow(e->transform().Children(), path)) return t;
    std::vector<Entity*> roots;
    from.world().ForEachEntity([&](Entity& e) {
        if (!e.transform().Parent()) roots.push_back(&e);
    });
    return Follow(roots, path);
}

bool UiBinding::Invoke(Entity& from, const MessageArg& widgetValue) const {
    Entity* t = target ? target.Get() : Resolve(from, path);
    if (!t) return false;
    // An argument in the text beats the widget's value: on a toggle, "Panel:SetActive" follows the
    // switch, while "Panel:SetActive(true)" shows the panel on either change.
    const MessageArg& a = arg ? *arg : widgetValue;
    if (op == "SetActive") {
        const std::optional<bool> on = ParseBool(a);
        if (!on) return false;
        t->SetActive(*on);
        return true;
    }
    return t->SendMessage(op, a);
}

}  // namespace eng
