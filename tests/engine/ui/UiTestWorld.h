#pragma once
// A small screen-space world for widget tests, frozen at time scale 0 as a
// paused game is: nothing here may depend on game time.

#include <string>

#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"

namespace test {

struct UiTestWorld {
    eng::World world{1};

    UiTestWorld() { world.SetTimeScale(0); }

    /// An entity with a rect whose top-left corner is (x, y) of its parent's rect.
    eng::Entity* Widget(const std::string& name, eng::Entity* parent, float x, float y, float w, float h) {
        eng::Entity* e = world.CreateEntity(name, parent);
        auto* rt = e->Add<eng::RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->anchoredPosition = {x, y};
        rt->size = {w, h};
        return e;
    }
};

}  // namespace test
