#pragma once
// A coloured rectangle, with an image of the art atlas stretched over it when
// one is named: panels, backgrounds, icons. As a pointer target it keeps
// clicks from reaching the widgets under it.

#include "engine/render/Color.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/FieldTable.h"

namespace eng {

class Image : public Behaviour {
public:
    Color color = Color::White();  ///< tint, or the fill when there is no image
    ImageRef image;                ///< empty: a plain rectangle
    bool raycastTarget = true;     ///< takes pointer hits (and hides what is under it)

    void Fields(FieldTable& t) override;
};

}  // namespace eng
