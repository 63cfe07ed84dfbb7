/*
 * Turns focus directions and pointer positions into writes on the Slider of the same entity,
 * through SetNormalized, so its listeners hear of changes.
 */
#include "engine/ui/SliderControl.h"

#include <algorithm>
#include <cmath>

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Entity.h"
#include "engine/scene/FieldTable.h"
#include "engine/ui/Slider.h"

namespace eng {

BRAWL_COMPONENT(SliderControl);

bool SliderControl::Move(NavDirection d) {
    // False, here or for a missing Slider, leaves the direction free to move the focus.
    if (d != NavDirection::Left && d != NavDirection::Right) return false;
    Slider* s = entity().Get<Slider>();
    if (!s) return false;
    // Steps land on round values, so ten rights from 0 reach the top exactly.
    const float k = std::round(s->Normalized() / step) + (d == NavDirection::Right ? 1.0f : -1.0f);
    // With a step of 0.1, a value at 0.34 rounds to step 3, so right gives 0.4 and left 0.2.
    s->SetNormalized(std::clamp(k * step, 0.0f, 1.0f));
    return true;
}

void SliderControl::PointAt(Vec2 fraction) {
    if (Slider* s = entity().Get<Slider>()) s->SetNormalized(std::clamp(fraction.x, 0.0f, 1.0f));
}

void SliderControl::Fields(FieldTable& t) {
    Selectable::Fields(t);
    t.Add("step", step);
}

}  // namespace eng
