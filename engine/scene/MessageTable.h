#pragma once
// Call by name: the operations that animation events, UI bindings and the host
// may call on a behaviour. A behaviour lists them once in Messages(); the table
// is built per behaviour type on first use and shared by every instance.

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <variant>

#include "engine/routine/Routine.h"

namespace eng {

class Behaviour;

/// The argument of a call by name: none, float, int or string.
using MessageArg = std::variant<std::monostate, float, int, std::string>;

class MessageTable {
public:
    template <class B>
    void On(std::string_view name, void (B::*fn)()) {
        Add(name, [fn](Behaviour& b, const MessageArg&) { (static_cast<B&>(b).*fn)(); });
    }
    template <class B>
    void On(std::string_view name, void (B::*fn)(float)) {
        Add(name, [fn](Behaviour& b, const MessageArg& a) { (static_cast<B&>(b).*fn)(AsFloat(a)); });
    }
    template <class B>
    void On(std::string_view name, void (B::*fn)(int)) {
        Add(name, [fn](Behaviour& b, const MessageArg& a) { (static_cast<B&>(b).*fn)(AsInt(a)); });
    }
    template <class B>
    void On(std::string_view name, void (B::*fn)(const std::string&)) {
        Add(name, [fn](Behaviour& b, const MessageArg& a) { (static_cast<B&>(b).*fn)(AsString(a)); });
    }
    /// A routine called by name is started on its behaviour.
    template <class B>
    void On(std::string_view name, Routine (B::*fn)()) {
        Add(name, [fn](Behaviour& b, const MessageArg&) { StartOn(b, (static_cast<B&>(b).*fn)()); });
    }
    /// Operations that return a value are called for their effect.
    template <class B, class R>
    void On(std::string_view name, R (B::*fn)()) {
        static_assert(!std::is_same_v<R, Routine>);
        Add(name, [fn](Behaviour& b, const MessageArg&) { (void)(static_cast<B&>(b).*fn)(); });
    }

    /// Calls `name` on `target`; false when the table has no such operation.
    bool Call(Behaviour& target, std::string_view name, const MessageArg& arg = {}) const;
    bool Has(std::string_view name) const;

    /// The shared table of a behaviour's dynamic type.
    static const MessageTable& Of(Behaviour& b);

    // Numeric arguments convert; a missing or mismatched argument gives 0 or "".
    static float AsFloat(const MessageArg& a);
    static int AsInt(const MessageArg& a);
    static std::string AsString(const MessageArg& a);

private:
    static void StartOn(Behaviour& b, Routine r);
    using Handler = std::function<void(Behaviour&, const MessageArg&)>;
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    void Add(std::string_view name, Handler h);
    std::unordered_map<std::string, Handler, Hash, std::equal_to<>> handlers_;
};

}  // namespace eng
