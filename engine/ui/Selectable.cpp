/*
 * Guards the press: OnPress of the derived widget runs only when CanPress holds, and the result
 * tells the caller which happened.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/FieldTable.h"

namespace eng {

bool Selectable::Press() {
    if (!CanPress()) return false;
    OnPress();
    return true;
}

void Selectable::Fields(FieldTable& t) {
    t.Add("interactable", interactable);
    t.Add("focusColor", focusColor);
}

}  // namespace eng
