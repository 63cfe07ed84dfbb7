#pragma once
// How a filled shape is coloured: one colour, a linear gradient between two
// points, or a radial one from a centre out to a radius. Evaluated at each
// vertex in the shape's own space; the rasteriser blends in between.

#include <algorithm>

#include "engine/core/Vec.h"
#include "engine/render/Color.h"

namespace eng {

struct Paint {
    enum class Kind { Solid, Linear, Radial };
    Kind kind = Kind::Solid;
    Color from{1, 1, 1, 1};  ///< the colour, or the gradient's start (centre for radial)
    Color to{1, 1, 1, 1};    ///< the gradient's end (rim for radial)
    Vec2 p0, p1;             ///< linear: start and end points; radial: centre and (radius, unused)

    static Paint Solid(Color c) { return {Kind::Solid, c, c, {}, {}}; }
    static Paint Linear(Vec2 a, Color ca, Vec2 b, Color cb) { return {Kind::Linear, ca, cb, a, b}; }
    static Paint Radial(Vec2 centre, float radius, Color inner, Color outer) {
        return {Kind::Radial, inner, outer, centre, {radius, 0}};
    }

    Color At(Vec2 p) const {
        if (kind == Kind::Solid) return from;
        float t = 0;
        if (kind == Kind::Linear) {
            const Vec2 axis = p1 - p0;
            const float len2 = axis.SqrMagnitude();
            t = len2 > 1e-12f ? ((p.x - p0.x) * axis.x + (p.y - p0.y) * axis.y) / len2 : 0;
        } else {
            t = p1.x > 1e-6f ? (p - p0).Magnitude() / p1.x : 0;
        }
        t = std::clamp(t, 0.0f, 1.0f);
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                from.a + (to.a - from.a) * t};
    }
};

}  // namespace eng
