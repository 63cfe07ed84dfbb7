/*
 * Brightens a fighter's sprites on a hit and fades them back to their recorded colours. Flash
 * fills lit_ and sets left_, Update counts left_ down through Apply, and Restore puts the colours
 * back and empties lit_, which marks the flash as over.
 */
#include "game/presentation/HitFlash.h"

#include <algorithm>

#include "engine/content/ComponentRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Entity.h"
#include "engine/scene/World.h"

BRAWL_COMPONENT(HitFlash);

void HitFlash::On(eng::Entity& fighter) {
    HitFlash* f = fighter.Get<HitFlash>();
    if (!f) f = fighter.Add<HitFlash>();
    if (f) f->Flash();
}

void HitFlash::Flash() {
    // Colours are recorded only when no flash is under way; a second hit would otherwise save the
    // brightened ones as the fighter's own.
    if (lit_.empty()) {
        // The fighter's own sprite and its dressings (hats, clothes).
        auto take = [this](eng::Entity& e) {
            for (eng::Sprite* s : e.GetAll<eng::Sprite>()) lit_.push_back({eng::Ref<eng::Sprite>(s), s->color});
        };
        take(entity());
        for (eng::Entity* child : transform().Children()) take(*child);
    }
    left_ = kTime;
    Apply(1);
}

void HitFlash::Apply(float k) {
    // Example: k 1 gives 2.4, k 0.5 gives 1.7. The factor multiplies the recorded colour, so
    // repeated calls do not build up, and alpha is left alone.
    const float f = 1 + (kBrightness - 1) * std::clamp(k, 0.0f, 1.0f);
    for (Lit& l : lit_)
        if (eng::Sprite* s = l.sprite.Get()) {
            s->color.r = l.own.r * f;
            s->color.g = l.own.g * f;
            s->color.b = l.own.b * f;
        }
}

void HitFlash::Restore() {
    for (Lit& l : lit_)
        if (eng::Sprite* s = l.sprite.Get()) {
            s->color.r = l.own.r;
            s->color.g = l.own.g;
            s->color.b = l.own.b;
        }
    lit_.clear();
    left_ = 0;
}

void HitFlash::Update() {
    if (left_ <= 0) return;
    left_ -= world().Time().deltaTime;
    if (left_ <= 0)
        Restore();
    else
        Apply(left_ / kTime);
}

// Without this, a fighter disabled during a flash would keep its bright colours.
void HitFlash::OnDisable() { Restore(); }
