#pragma once
// The closed set of easings. Each maps progress t in [0, 1] to eased progress,
// 0 at 0 and exactly 1 at 1, through one table of functions (Ease.cpp).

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
using EaseFn = double (*)(double);
/// Indexed by Ease (Ease.cpp).
extern const EaseFn kEases[];

/// Evaluate in double, for timelines long enough that float steps would show.
/// Inline: every tween calls it every frame.
inline double EvaluateExact(Ease ease, double t) {
    // The ends are exact so that a finished tween sits exactly on its target.
    if (!(t > 0.0)) return 0.0;
    if (t >= 1.0) return 1.0;
    return kEases[static_cast<uint8_t>(ease)](t);
}
}  // namespace detail

}  // namespace eng
