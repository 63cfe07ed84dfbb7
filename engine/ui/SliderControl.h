#pragma once
// Makes the Slider on its entity a control: focused, left and right step it
// by `step` of its range; a click sets it where the pointer lands. (A bare
// Slider is a gauge, such as a health bar, and takes no input.)

#include "engine/ui/Selectable.h"

namespace eng {

class SliderControl : public Selectable {
public:
    float step = 0.1f;  ///< share of the range per left or right

    bool Move(NavDirection d) override;
    void PointAt(Vec2 fraction) override;
    void Fields(FieldTable& t) override;

protected:
    void OnPress() override {}
};

}  // namespace eng
