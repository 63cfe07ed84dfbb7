/*
 * Runs operations on behaviours by name. Of() lets the first behaviour of each kind fill a table
 * through Messages(), and later ones of that kind reuse it. Call() looks the name up and runs the
 * stored handler, which may convert the argument through the As functions.
 */
#include "engine/scene/MessageTable.h"

#include <memory>
#include <vector>

#include "engine/scene/Behaviour.h"

namespace eng {

// Adding a name again replaces its earlier handler.
void MessageTable::Add(std::string_view name, Handler h) { handlers_[std::string(name)] = std::move(h); }

void MessageTable::StartOn(Behaviour& b, Routine r) { b.StartRoutine(std::move(r)); }

bool MessageTable::Has(std::string_view name) const { return handlers_.find(name) != handlers_.end(); }

bool MessageTable::Call(Behaviour& target, std::string_view name, const MessageArg& arg) const {
    auto it = handlers_.find(name);
    if (it == handlers_.end()) return false;
    it->second(target, arg);
    return true;
}

const MessageTable& MessageTable::Of(Behaviour& b) {
    static std::vector<std::unique_ptr<MessageTable>> tables;  // by behaviour kind
    const TypeId kind = b.Kind();
    // Growth moves only the owning pointers, so table references returned earlier stay valid.
    if (kind >= tables.size()) tables.resize(kind + 1u);
    auto& slot = tables[kind];
    if (!slot) {
        slot = std::make_unique<MessageTable>();
        b.Messages(*slot);
    }
    return *slot;
}

float MessageTable::AsFloat(const MessageArg& a) {
    if (auto f = std::get_if<float>(&a)) return *f;
    if (auto i = std::get_if<int>(&a)) return static_cast<float>(*i);
    return 0.0f;
}

int MessageTable::AsInt(const MessageArg& a) {
    if (auto i = std::get_if<int>(&a)) return *i;
    // Truncates toward zero: 2.9 gives 2, -2.9 gives -2.
    if (auto f = std::get_if<float>(&a)) return static_cast<int>(*f);
    return 0;
}

std::string MessageTable::AsString(const MessageArg& a) {
    if (auto s = std::get_if<std::string>(&a)) return *s;
    return {};
}

}  // namespace eng
