/*
 * Flattens the world's active entities into a list of draw values, then sorts it back to front.
 * Each build starts afresh, and its items point at live Sprites, so the list is good only while
 * those sprites exist.
 */
#include "engine/render/DrawList.h"

#include <algorithm>

#include "engine/render/Sprite.h"
#include "engine/scene/World.h"

namespace eng {

void DrawList::Build(World& world) {
    items_.clear();
    const TypeId sprite = BehaviourTypes::Of<Sprite>();
    world.ForEachEntity([&](Entity& e) {
        if (!e.ActiveInHierarchy()) return;
        for (auto& b : e.Behaviours()) {
            auto* s = b->As<Sprite>(sprite);
            if (!s || !s->Enabled() || s->image.empty()) continue;
            DrawItem d;
            d.sprite = s;
            d.position = e.transform().Position();
            d.scale = e.transform().LossyScale();
            d.rotation = e.transform().EulerAngles().z;
            d.flipX = s->flipX;
            d.color = s->color;
            d.fade = s->GetFloat("_Fade");
            d.sortingOrder = s->sortingOrder;
            items_.push_back(d);
        }
    });
    // Stable: equal depth and order keep creation order.
    std::stable_sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
        // Sorting order counts only between exactly equal depths: z 5 comes before z 2 even if its
        // order is higher.
        if (a.position.z != b.position.z) return a.position.z > b.position.z;
        return a.sortingOrder < b.sortingOrder;
    });
}

}  // namespace eng
