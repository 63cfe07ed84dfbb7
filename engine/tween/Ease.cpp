#include "engine/tween/Ease.h"

#include <cmath>
#include <iterator>

namespace eng {

namespace {
constexpr double kHalfPi = 1.57079632679489661923;
}  // namespace

namespace detail {
// Keep in the enum's order.
constexpr EaseFn kEases[] = {
    [](double t) { return t; },                                  // Linear
    [](double t) { return 1.0 - std::cos(t * kHalfPi); },        // InSine
    [](double t) { return std::sin(t * kHalfPi); },              // OutSine
    [](double t) { return t * (2.0 - t); },                      // OutQuad
    [](double t) { const double u = 1.0 - t; return 1.0 - u * u * u; },  // OutCubic
};
static_assert(std::size(kEases) == static_cast<size_t>(Ease::OutCubic) + 1, "one function per easing");
}  // namespace detail

float Evaluate(Ease ease, float t) { return static_cast<float>(detail::EvaluateExact(ease, t)); }

}  // namespace eng
