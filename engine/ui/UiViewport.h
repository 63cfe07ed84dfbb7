#pragma once
// Where the 1280x720 reference layout lands in a window. The window shows the
// game letterboxed at 16:9: the largest 16:9 area that fits, centred, with
// bars on the other sides. The UI is scaled uniformly into that area.

#include "engine/core/Vec.h"
#include "engine/ui/UiRect.h"

namespace eng {

struct UiViewport {
    static constexpr float kReferenceWidth = 1280;  ///< pixels of the reference layout
    static constexpr float kReferenceHeight = 720;

    float x = 0, y = 0;  ///< window pixels of the reference origin (the letterbox bars)
    float scale = 1;     ///< window pixels per reference pixel

    /// The 16:9 letterbox of a window of `width` x `height` pixels.
    static UiViewport Letterbox(int width, int height);

    Vec2 ToWindow(Vec2 reference) const { return {x + reference.x * scale, y + reference.y * scale}; }
    UiRect ToWindow(const UiRect& r) const;
    /// Window pixels back to reference pixels (a point in a bar lands outside 0..1280 x 0..720).
    Vec2 ToReference(Vec2 window) const;
};

}  // namespace eng
