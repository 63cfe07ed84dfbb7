#pragma once
// What a frame draws, in order: farther (larger z) first, then by sorting
// order, then by creation order. Built the same way headless and in a window,
// so tests can check draw order without a renderer.

#include <string>
#include <vector>

#include "engine/core/Vec.h"
#include "engine/render/Color.h"

namespace eng {

class Sprite;
class World;

struct DrawItem {
    const Sprite* sprite = nullptr;
    Vec3 position;        ///< world position of the sprite's entity
    Vec3 scale{1, 1, 1};  ///< world scale; negative x is mirrored
    float rotation = 0;   ///< degrees about z
    bool flipX = false;   ///< the sprite's own flip, on top of a negative scale
    Color color;
    float fade = 1;       ///< the "_Fade" material float
    int sortingOrder = 0;
};

class DrawList {
public:
    /// Collects the enabled sprites of active entities in `world`, sorted.
    void Build(World& world);
    const std::vector<DrawItem>& Items() const { return items_; }

private:
    std::vector<DrawItem> items_;
};

}  // namespace eng
