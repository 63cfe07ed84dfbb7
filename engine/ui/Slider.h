#pragma once
// A bar showing a value within [min, max], filled from the left. The value
// always stays in range: writes are clamped (the health bars write unclamped
// fractions). Listeners hear only of real changes.

#include "engine/render/Color.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiRect.h"

namespace eng {

class Slider : public Behaviour {
public:
    Color fillColor{0.85f, 0.15f, 0.15f, 1};
    Color backgroundColor{0.1f, 0.1f, 0.1f, 0.8f};

    float Min() const { return min_; }
    float Max() const { return max_; }
    /// Sets both ends (swapped if given the wrong way round) and re-clamps the value.
    void SetRange(float min, float max);
    float Value() const { return value_; }
    /// Clamped into [Min, Max].
    void SetValue(float v);
    /// The same, telling no listener (code showing a stored value).
    void SetValueWithoutNotify(float v);
    /// Where the value sits in the range, 0..1; 0 for an empty range.
    float Normalized() const;
    void SetNormalized(float t) { SetValue(min_ + (max_ - min_) * t); }

    /// The filled part of `full` (its left Normalized() share).
    UiRect FillRect(const UiRect& full) const;

    UiEvent<float>& OnValueChanged() { return onValueChanged_; }

    void Awake() override;  ///< settles values bound from content
    void Fields(FieldTable& t) override;

private:
    float min_ = 0, max_ = 1, value_ = 0;
    UiEvent<float> onValueChanged_;
};

}  // namespace eng
