/*
 * Keeps a sprite's material floats in a small list searched by name, notes the world time at
 * waking, and hands four members to a field table.
 */
#include "engine/render/Sprite.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/World.h"

namespace eng {

BRAWL_COMPONENT(Sprite);

float Sprite::GetFloat(std::string_view name) const {
    for (auto& f : floats_)
        if (f.name == name) return f.value;
    // A name never set reads as 0; "_Fade" is in the list from construction.
    return 0.0f;
}

void Sprite::SetFloat(std::string_view name, float value) {
    for (auto& f : floats_)
        if (f.name == name) {
            f.value = value;
            return;
        }
    floats_.push_back({std::string(name), value});
}

void Sprite::Awake() { wokeAt_ = world().Time().time; }

void Sprite::Fields(FieldTable& t) {
    t.AddAsset("image", FieldKind::Image, image);
    t.Add("color", color);
    t.Add("flipX", flipX);
    t.Add("sortingOrder", sortingOrder);
}

}  // namespace eng
