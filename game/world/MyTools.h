#pragma once
// Curve helpers on 3-vectors for jumps, thrown and summoned objects and the
// boss's dashes. Pure functions; nothing is clamped.

#include "engine/core/Vec.h"

class MyTools {
public:
    MyTools() = delete;

    /// The quadratic Bezier point at `t` (extrapolates outside 0..1).
    static eng::Vec3 GetBezierPoint(float t, eng::Vec3 start, eng::Vec3 center, eng::Vec3 end);
    /// `start` moved towards `end` by the fraction `percent`; `start` when the two coincide.
    static eng::Vec3 GetBetweenPoint(eng::Vec3 start, eng::Vec3 end, float percent);
    /// The point `distance` units from `start` towards `end`; `start` when the two coincide.
    static eng::Vec3 GetBetweenPointDistance(eng::Vec3 start, eng::Vec3 end, float distance);
};
