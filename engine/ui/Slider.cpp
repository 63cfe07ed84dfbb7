/*
 * Holds a value inside a range and tells listeners when a write changes what is stored.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <utility>

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/FieldTable.h"

namespace eng {

BRAWL_COMPONENT(Slider);

void Slider::SetRange(float min, float max) {
    if (min > max) std::swap(min, max);
    min_ = min;
    max_ = max;
    // Listeners hear if the new range moves the value: 5 in 0..10 becomes 3 when the range shrinks
    // to 0..3.
    SetValue(value_);
}

void Slider::SetValue(float v) {
    v = std::clamp(v, min_, max_);
    // Compared after clamping, so writing 1.5 to a slider already at its maximum of 1 is silent.
    if (v == value_) return;
    value_ = v;
    onValueChanged_.Invoke(v);
}

void Slider::SetValueWithoutNotify(float v) { value_ = std::clamp(v, min_, max_); }

float Slider::Normalized() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0f; }

UiRect Slider::FillRect(const UiRect& full) const {
    UiRect r = full;
    r.width = full.width * Normalized();
    return r;
}

// Orders the ends first because std::clamp needs low <= high, and writes the value directly so
// that loading notifies nobody.
void Slider::Awake() {
    if (min_ > max_) std::swap(min_, max_);
    value_ = std::clamp(value_, min_, max_);
}

void Slider::Fields(FieldTable& t) {
    t.Add("min", min_);
    t.Add("max", max_);
    t.Add("value", value_);
    t.Add("fillColor", fillColor);
    t.Add("backgroundColor", backgroundColor);
}

}  // namespace eng
