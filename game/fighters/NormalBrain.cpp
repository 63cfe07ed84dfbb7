/*
 * Drives an enemy along one direction picked at start. Start caches the Base, and each fixed step
 * lets that Base turn at the bounds first, then reads its Direction to move. The animator flags
 * follow the same stopped test as the movement.
 */
#include "game/fighters/NormalBrain.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/physics/Body2D.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Entity.h"
#include "engine/scene/World.h"
#include "game/fighters/Base.h"
#include "game/world/DataBase.h"
#include "game/world/DataCenter.h"

BRAWL_COMPONENT(NormalBrain);

namespace {

// Gives `child`'s sprite `image` unless the scene already set one.
void Dress(eng::Entity* child, const eng::ImageRef& image) {
    if (!child) return;
    eng::Sprite* sprite = child->Get<eng::Sprite>();
    if (sprite && sprite->image.empty()) sprite->image = image.name;
}

}  // namespace

void NormalBrain::Start() {
    fighter_ = entity().Get<Base>();

    if (DataCenter* dc = DataBase::DC.Get(); dc && transform().ChildCount() > 0) {
        std::vector<eng::ImageRef> clothAndHat = dc->GetClothAndHat();
        if (clothAndHat.size() >= 2) {
            // The list runs cloth then hat while the children run hat then cloth, so the indices
            // cross.
            Dress(transform().Child(1), clothAndHat[0]);
            Dress(transform().Child(0), clothAndHat[1]);
        }
    }

    if (Base* f = fighter_.Get()) {
        eng::Random& rng = world().Rng();
        const int a = rng.Range(-1, 2);
        const int b = rng.Range(-1, 2);
        f->Direction = {static_cast<float>(a), static_cast<float>(b), 0};
    }
}

void NormalBrain::FixedUpdate() {
    Base* f = fighter_.Get();
    if (!f || !f->BrainBegin || f->Seal()) return;

    eng::Vec3 p = transform().Position();
    f->BounceOffStageBounds();

    eng::Animator* anim = entity().Get<eng::Animator>();
    if (!f->isstop) {
        if (anim) {
            anim->SetBool("idle", false);
            anim->SetBool("walk", true);
        }
        // The step starts from the position read before the bounds check but uses Direction as it
        // stands after it. With Direction (1, -1) and a step of 0.02 s the enemy moves 0.06 right
        // and 0.06 down.
        transform().SetPosition(p + f->Direction * (kSpeed * world().Time().deltaTime));
    } else if (anim) {
        anim->SetBool("walk", false);
        anim->SetBool("idle", false);
    }
}
