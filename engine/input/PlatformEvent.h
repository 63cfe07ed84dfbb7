#pragma once
// One event of the window system (a key, a click, a finger, a gamepad
// arriving, a resize). Opaque outside the engine's platform code: the window
// hands it to the input sources, each of which takes what concerns it.

namespace eng {

struct PlatformEvent;  // defined in engine/input/SdlEvent.h, for engine sources only

}  // namespace eng
