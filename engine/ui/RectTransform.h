#pragma once
// The anchored rectangle of a screen-space widget, laid out in the 1280x720
// reference space (pixels, origin top-left, y down) inside its parent's rect:
// the nearest ancestor with a RectTransform, or the whole reference screen.
//
//   anchors   anchorMin..anchorMax pick a part of the parent (0..1 each axis);
//             equal anchors pin a point, different ones stretch with the parent
//   size      with pinned anchors the size; with stretched ones added to the
//             stretched extent (negative insets)
//   pivot     the point of the rect (0..1) that sits at the anchor point plus
//             anchoredPosition
//
// Widgets draw and hit-test in hierarchy order: a child after its parent, a
// later sibling after an earlier one, so later ones are on top.

#include "engine/core/Vec.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiViewport.h"

namespace eng {

class RectTransform : public Behaviour {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;       ///< reference pixels from the anchor point to the pivot
    Vec2 size{100, 100};         ///< reference pixels (see above)

    /// The rect in reference pixels.
    UiRect ReferenceRect() const;
    /// The rect in window pixels for a window of `width` x `height`, letterboxed at 16:9.
    UiRect ScreenRect(int width, int height) const;
    /// Whether a window point (pixels, top-left origin) falls inside ScreenRect.
    bool Contains(Vec2 windowPoint, int width, int height) const;

    /// The rect of the parent this one is laid out in.
    UiRect ParentRect() const;

    void Fields(FieldTable& t) override;
};

}  // namespace eng
