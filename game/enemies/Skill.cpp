#include "game/enemies/Skill.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Entity.h"
#include "engine/scene/MessageTable.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "game/enemies/火拳.h"
#include "game/enemies/封印.h"
#include "game/fighters/Base.h"
#include "game/player/Player.h"
#include "game/presentation/AudioCenter.h"
#include "game/world/DataBase.h"
#include "game/world/DataCenter.h"

BRAWL_COMPONENT(Skill);

void Skill::Messages(eng::MessageTable& t) { t.On("Fir", &Skill::Fir); }

void Skill::Fir() {
    if (::AudioCenter* audio = DataBase::AudioCenter()) audio->PlaySound(kFireSound);
    DataCenter* dc = DataBase::DC.Get();
    const Base* caster = entity().Get<Base>();
    if (!dc || !caster) return;
    const eng::Vec3 at = transform().Position();

    if (eng::Entity* fist = dc->SpawnFx("火拳", at, kFxLife)) {
        if (auto* flight = fist->Get<火拳>()) {
            eng::Vec3 dir = caster->Direction;
            // An attack zeroes the caster's Direction before its clip casts;
            // the fist then goes the way the caster faces.
            if (dir == eng::Vec3{}) dir = {caster->FaceDirection.x, 0, 0};
            flight->Direction = dir;
            // Facing its flight from the first frame, so a victim hit before
            // the fist's first fixed step is knocked the right way.
            if (dir.x == 1 || dir.x == -1) flight->FaceDirection.x = dir.x;
            flight->self = &entity();
        }
    }
    if (eng::Entity* ring = dc->SpawnFx("黄环", at, kFxLife)) {
        ring->transform().SetParent(&entity(), true);
        ring->transform().SetLocalPosition(kRingOffset);
    }
}

void Skill::Imprison(eng::Vec3 /*aim*/, eng::Entity* self) {
    // The seal always lands on the player, wherever it was aimed.
    const auto& fx = DataBase::AllFx();
    auto it = fx.find("封印");
    if (it == fx.end() || !it->second) return;
    eng::Entity* seal = world().Instantiate(*it->second);
    if (auto* s = seal->Get<封印>()) s->self = self;
    if (::AudioCenter* audio = DataBase::AudioCenter()) audio->PlaySound(kSealSound);
    if (::Player* player = DataBase::Player()) seal->transform().SetPosition(player->transform().Position());
}
