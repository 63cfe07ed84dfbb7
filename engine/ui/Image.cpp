#include "engine/ui/Image.h"

namespace eng {

void Image::Fields(FieldTable& t) {
    t.Add("color", color);
    t.Add("image", image);
    t.Add("raycastTarget", raycastTarget);
}

}  // namespace eng
