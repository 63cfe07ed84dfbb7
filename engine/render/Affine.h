#pragma once
// A 2D affine map: x' = a x + c y + tx, y' = b x + d y + ty. Art bones, entity
// transforms and the camera compose into one of these per drawn shape.

#include <cmath>

#include "engine/core/Vec.h"

namespace eng {

struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /// The direction part only (no translation).
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    /// This map after `inner`: (this * inner)(p) = this(inner(p)).
    Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    /// How much lengths grow, on average (square root of the determinant's size).
    float ScaleFactor() const { return std::sqrt(std::fabs(a * d - b * c)); }
    /// Whether the map mirrors (negative determinant).
    bool Mirrors() const { return a * d - b * c < 0; }

    static Affine Translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Affine Scale(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    /// Counter-clockwise by `degrees` (in a y-up space).
    static Affine Rotate(float degrees) {
        const float r = degrees * 3.14159265358979f / 180.0f;
        const float cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }
};

}  // namespace eng
