/*
 * Blends three points by weight, or steps along a unit direction, keeping no state between calls.
 */
#include "game/world/MyTools.h"

namespace {
// Shorter than this, two points count as one (strict test).
constexpr float kCoincident = 0.00001f;
}  // namespace

eng::Vec3 MyTools::GetBezierPoint(float t, eng::Vec3 start, eng::Vec3 center, eng::Vec3 end) {
    float u = 1 - t;
    return start * (u * u) + center * (2 * t * u) + end * (t * t);
}

eng::Vec3 MyTools::GetBetweenPoint(eng::Vec3 start, eng::Vec3 end, float percent) {
    eng::Vec3 d = end - start;
    float length = d.Magnitude();
    // The test keeps the division away from a zero length. With a length of 8, a percent of 0.25
    // moves 2 units.
    if (length > kCoincident) return start + (d / length) * (length * percent);
    return start;
}

eng::Vec3 MyTools::GetBetweenPointDistance(eng::Vec3 start, eng::Vec3 end, float distance) {
    eng::Vec3 d = end - start;
    float length = d.Magnitude();
    if (length > kCoincident) return start + (d / length) * distance;
    return start;
}
