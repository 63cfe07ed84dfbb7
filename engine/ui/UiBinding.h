#pragma once
// A call by name that a widget makes when used: scene files write it as
// "Path:Op" or "Path:Op(arg)", e.g. "UI/PauseMenu:SetActive(true)" or
// "UI:Pause". The path reads as the content loader reads references, and is
// looked up at each call, so a target that is inactive is still found and one
// that is gone is skipped:
//   - steps are child names, or child indices when no child has that name;
//   - it is tried below the widget's own entity, then below each ancestor in
//     turn (a template's paths start below its root), then among the scene's
//     root entities; the nearest place where it leads somewhere wins.
// The operation goes to every behaviour of the target that lists it
// (MessageTable). "SetActive" with true/false (or 1/0) is built in: it
// (de)activates the target entity itself.
// The argument is an int when it reads as one, else a float, else a string;
// without one, the widget's own value is passed (a toggle's 1 or 0).

#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/MessageTable.h"
#include "engine/scene/Ref.h"

namespace eng {

class Entity;

struct UiBinding {
    std::string path;      ///< where the target is, when `target` is not set
    Ref<Entity> target;    ///< set by code; wins over `path`
    std::string op;        ///< the operation name
    std::optional<MessageArg> arg;  ///< fixed argument; none passes the widget's value

    /// Reads "Path:Op" or "Path:Op(arg)"; nullopt when malformed (no ':' or
    /// an empty path or operation).
    static std::optional<UiBinding> Parse(std::string_view text);

    /// Makes the call on behalf of the widget on `from`. False when the target
    /// cannot be found or nothing on it answers the operation.
    bool Invoke(Entity& from, const MessageArg& widgetValue = {}) const;

    /// The entity a binding path leads to from `from`, or nullptr.
    static Entity* Resolve(Entity& from, std::string_view path);
};

}  // namespace eng
