/*
 * Translates system events to script tokens and back by scanning one shared table, so the two
 * directions agree.
 */
#include "engine/input/SystemEvent.h"

namespace eng {

namespace {
struct Named {
    SystemEvent event;
    std::string_view token;
};
constexpr Named kTokens[] = {
    {SystemEvent::Background, "app=background"},
    {SystemEvent::Foreground, "app=foreground"},
    {SystemEvent::LowMemory, "app=lowmemory"},
    {SystemEvent::RenderReset, "render=reset"},
};
}  // namespace

std::optional<SystemEvent> SystemEventFromToken(std::string_view token) {
    for (const Named& n : kTokens)
        if (n.token == token) return n.event;
    return std::nullopt;
}

std::string_view ToToken(SystemEvent e) {
    for (const Named& n : kTokens)
        if (n.event == e) return n.token;
    // Reached just by a value without a row in kTokens; the caller gets an empty view.
    return {};
}

}  // namespace eng
