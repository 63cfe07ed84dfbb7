/*
 * Computes a widget's rect by recursion: ReferenceRect asks for the parent's rect, which asks for
 * its own parent's, up to the reference screen. Nothing is cached, so each query reflects the
 * current fields and hierarchy. Window sizes enter only in ScreenRect, which Contains uses too, so
 * hit tests match the letterboxed rect.
 */
#include "engine/ui/RectTransform.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Entity.h"
#include "engine/scene/FieldTable.h"

namespace eng {

BRAWL_COMPONENT(RectTransform);

UiRect RectTransform::ParentRect() const {
    // Ancestors without a RectTransform are passed over, so a plain grouping entity does not
    // affect layout.
    for (Entity* p = entity().transform().Parent(); p; p = p->transform().Parent())
        if (auto* rt = p->Get<RectTransform>()) return rt->ReferenceRect();
    return {0, 0, UiViewport::kReferenceWidth, UiViewport::kReferenceHeight};
}

UiRect RectTransform::ReferenceRect() const {
    const UiRect parent = ParentRect();
    const Vec2 lo{parent.x + anchorMin.x * parent.width, parent.y + anchorMin.y * parent.height};
    const Vec2 hi{parent.x + anchorMax.x * parent.width, parent.y + anchorMax.y * parent.height};
    // With anchors 0..1 across a 1280 wide parent, a size.x of -40 gives 1240; a centred pivot
    // then puts x at 640 - 620 = 20, a margin of 20 on both sides.
    const float w = (hi.x - lo.x) + size.x;
    const float h = (hi.y - lo.y) + size.y;
    // The anchor point the pivot hangs from moves with the pivot across a stretched span.
    const Vec2 anchor{lo.x + (hi.x - lo.x) * pivot.x, lo.y + (hi.y - lo.y) * pivot.y};
    const Vec2 pivotAt = anchor + anchoredPosition;
    return {pivotAt.x - pivot.x * w, pivotAt.y - pivot.y * h, w, h};
}

UiRect RectTransform::ScreenRect(int width, int height) const {
    return UiViewport::Letterbox(width, height).ToWindow(ReferenceRect());
}

bool RectTransform::Contains(Vec2 windowPoint, int width, int height) const {
    return ScreenRect(width, height).Contains(windowPoint);
}

void RectTransform::Fields(FieldTable& t) {
    t.Add("anchorMin", anchorMin);
    t.Add("anchorMax", anchorMax);
    t.Add("pivot", pivot);
    t.Add("anchoredPosition", anchoredPosition);
    t.Add("size", size);
    t.Within(0, 100000);  // reference pixels; hit tests and layout divide by it
}

}  // namespace eng
