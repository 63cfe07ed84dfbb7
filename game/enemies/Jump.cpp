/*
 * Keeps a fighter hopping by choosing each fixed step between drifting in the air and taking off
 * from the ground. It only ever raises Sky, and hops again once it finds the flag cleared.
 */
#include "game/enemies/Jump.h"


#include "engine/content/ComponentRegistry.h"
#include "engine/physics/Body2D.h"
#include "engine/scene/Entity.h"
#include "engine/scene/World.h"
#include "game/enemies/波.h"
#include "game/fighters/Base.h"
#include "game/world/DataBase.h"
#include "game/world/DataCenter.h"

BRAWL_COMPONENT(Jump);

void Jump::Start() { fighter_ = entity().Get<Base>(); }

void Jump::FixedUpdate() {
    Base* f = fighter_.Get();
    if (!f || !f->BrainBegin || f->Seal()) return;
    const float dt = world().Time().deltaTime;

    // A ground line of exactly 0 means the base has not measured it yet.
    if (f->Sky() || f->Ground_y == 0) {
        transform().SetPosition(transform().Position() + f->Direction * (dt * kDrift));
    } else {
        // Raised before the push, so the next step drifts instead of sending a second wave and
        // force.
        f->Sky(true);
        if (DataCenter* dc = DataBase::DC.Get()) {
            if (eng::Entity* wave = dc->SpawnFx("波", transform().Position(), kWaveLife)) {
                if (auto* boom = wave->Get<波>()) {
                    boom->shooter = &entity();
                    boom->Boom();
                }
            }
        }
        if (auto* body = entity().Get<eng::Body2D>()) body->AddForce({0, kHopForce});
    }

    // Runs after both branches, so the bounds also hold in the step that takes off.
    f->BounceOffStageBounds();
}
