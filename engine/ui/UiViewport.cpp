/*
 * Fits the reference layout into a window by the smaller axis ratio, centres it, and maps points
 * and rectangles with that offset and scale.
 */
#include "engine/ui/UiViewport.h"

#include <algorithm>

namespace eng {

UiViewport UiViewport::Letterbox(int width, int height) {
    UiViewport v;
    if (width <= 0 || height <= 0) return v;  // a minimised window: keep the reference mapping
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // A 1600x720 window gives min(1.25, 1) = 1, leaving side bars of 160 pixels.
    v.scale = std::min(w / kReferenceWidth, h / kReferenceHeight);
    v.x = (w - kReferenceWidth * v.scale) * 0.5f;
    v.y = (h - kReferenceHeight * v.scale) * 0.5f;
    return v;
}

UiRect UiViewport::ToWindow(const UiRect& r) const {
    const Vec2 p = ToWindow(Vec2{r.x, r.y});
    return {p.x, p.y, r.width * scale, r.height * scale};
}

Vec2 UiViewport::ToReference(Vec2 window) const {
    return {(window.x - x) / scale, (window.y - y) / scale};
}

}  // namespace eng
