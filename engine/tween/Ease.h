#pragma once
// The closed set of easings. Each maps progress t in [0, 1] to eased progress,
// 0 at 0 and exactly 1 at 1.

#include <cmath>
#include <cstdint>

namespace eng {

enum class Ease : uint8_t {
    Linear,
    InSine,
    OutSine,
    OutQuad,   ///< the default of every tween
    OutCubic,
};

/// Easing a tween gets unless told otherwise (sequences and shakes default to Linear).
inline constexpr Ease kDefaultEase = Ease::OutQuad;

/// Eased progress of `t` (clamped to [0, 1]).
float Evaluate(Ease ease, float t);

namespace detail {
/// Evaluate in double, for timelines long enough that float steps would show.
/// Inline, and a switch rather than a table of functions: every tween calls
/// it every frame, and a call through a table keeps the step from being inlined.
inline double EvaluateExact(Ease ease, double t) {
    constexpr double kHalfPi = 1.57079632679489661923;
    // The ends are exact so that a finished tween sits exactly on its target.
    if (!(t > 0.0)) return 0.0;
    if (t >= 1.0) return 1.0;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.0 - std::cos(t * kHalfPi);
        case Ease::OutSine: return std::sin(t * kHalfPi);
        case Ease::OutQuad: return t * (2.0 - t);
        case Ease::OutCubic: {
            const double u = 1.0 - t;
            return 1.0 - u * u * u;
        }
    }
    return t;
}
}  // namespace detail

}  // namespace eng
