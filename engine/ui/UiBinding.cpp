#include "engine/ui/UiBinding.h"

#include <charconv>

#include "engine/scene/Entity.h"
#include "engine/scene/World.h"

namespace eng {

namespace {

MessageArg ParseArg(std::string_view s) {
    int i = 0;
    auto [iend, ierr] = std::from_chars(s.data(), s.data() + s.size(), i);
    if (ierr == std::errc() && iend == s.data() + s.size()) return i;
    float f = 0;
    auto [fend, ferr] = std::from_chars(s.data(), s.data() + s.size(), f);
    if (ferr == std::errc() && fend == s.data() + s.size()) return f;
    return std::string(s);
}

std::optional<bool> ParseBool(const MessageArg& a) {
    if (auto* i = std::get_if<int>(&a)) return *i != 0;
    if (auto* s = std::get_if<std::string>(&a)) {
        if (*s == "true") return true;
        if (*s == "false") return false;
    }
    return std::nullopt;
}

Entity* ChildBySegment(Entity& parent, std::string_view seg) {
    const auto& children = parent.transform().Children();
    const bool digits = !seg.empty() && seg.find_first_not_of("0123456789") == std::string_view::npos;
    if (digits) {
        size_t index = 0;
        std::from_chars(seg.data(), seg.data() + seg.size(), index);
        return index < children.size() ? children[index] : nullptr;
    }
    for (Entity* c : children)
        if (c->Name() == seg) return c;
    return nullptr;
}

}  // namespace

std::optional<UiBinding> UiBinding::Parse(std::string_view text) {
    UiBinding b;
    std::string_view head = text;
    if (!head.empty() && head.back() == ')') {
        const size_t open = head.rfind('(');
        if (open == std::string_view::npos) return std::nullopt;
        b.arg = ParseArg(head.substr(open + 1, head.size() - open - 2));
        head = head.substr(0, open);
    }
    const size_t colon = head.rfind(':');
    if (colon == std::string_view::npos || colon == 0 || colon + 1 == head.size()) return std::nullopt;
    b.path = std::string(head.substr(0, colon));
    b.op = std::string(head.substr(colon + 1));
    return b;
}

Entity* UiBinding::Resolve(Entity& from, std::string_view path) {
    if (path.empty()) return nullptr;
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    Entity* at = nullptr;
    for (Entity* e = &from; e && !at; e = e->transform().Parent())
        if (e->Name() == first) at = e;
    if (!at)
        from.world().ForEachEntity([&](Entity& e) {
            if (!at && !e.transform().Parent() && e.Name() == first) at = &e;
        });
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    while (at && !rest.empty()) {
        const size_t next = rest.find('/');
        at = ChildBySegment(*at, rest.substr(0, next));
        rest = next == std::string_view::npos ? std::string_view{} : rest.substr(next + 1);
    }
    return at;
}

bool UiBinding::Invoke(Entity& from, const MessageArg& widgetValue) const {
    Entity* t = target ? target.Get() : Resolve(from, path);
    if (!t) return false;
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
