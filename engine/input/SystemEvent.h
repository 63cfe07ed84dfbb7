#pragma once
// What the operating system does to the running app, as a script names it:
// the app moved to the background or back, memory running short, the render
// device lost. Scripts carry these as `app=background|foreground|lowmemory`
// and `render=reset`; they are pushed into the same event path a device uses.

#include <optional>
#include <string_view>

namespace eng {

enum class SystemEvent {
    Background,   ///< app=background
    Foreground,   ///< app=foreground
    LowMemory,    ///< app=lowmemory
    RenderReset,  ///< render=reset
};

/// The event a script token names ("app=background", ...); none for any other text.
std::optional<SystemEvent> SystemEventFromToken(std::string_view token);
/// The script token of `e`.
std::string_view ToToken(SystemEvent e);

}  // namespace eng
