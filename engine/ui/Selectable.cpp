#include "engine/ui/Selectable.h"

namespace eng {

bool Selectable::Press() {
    if (!CanPress()) return false;
    OnPress();
    return true;
}

}  // namespace eng
