/*
 * Computes the easing in double and narrows only the result to float.
 */
#include "engine/tween/Ease.h"

namespace eng {

float Evaluate(Ease ease, float t) { return static_cast<float>(detail::EvaluateExact(ease, t)); }

}  // namespace eng
