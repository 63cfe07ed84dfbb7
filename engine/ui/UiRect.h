#pragma once
// An axis-aligned rectangle in UI space: pixels, origin at the top-left,
// y growing downwards (as on screen).

#include "engine/core/Vec.h"

namespace eng {

struct UiRect {
    float x = 0, y = 0;          ///< top-left corner
    float width = 0, height = 0;

    float Right() const { return x + width; }
    float Bottom() const { return y + height; }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// Left and top edges are inside, right and bottom edges are not, so two
    /// rectangles sharing an edge never both contain a point.
    bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    bool operator==(const UiRect&) const = default;
};

}  // namespace eng
