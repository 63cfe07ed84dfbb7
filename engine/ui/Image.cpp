#include "engine/ui/Image.h"

#include "engine/content/ComponentRegistry.h"

namespace eng {

BRAWL_COMPONENT(Image);
BRAWL_COMPONENT_AS(Image, "Panel");  // a plain coloured rectangle reads better as a panel

void Image::Fields(FieldTable& t) {
    t.Add("color", color);
    t.Add("image", image);
    t.Add("raycastTarget", raycastTarget);
}

}  // namespace eng
