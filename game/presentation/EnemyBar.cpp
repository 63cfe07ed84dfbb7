/*
 * Shows the health and name of the fighter last passed to Track. The target is static, so all bars
 * share it and Track needs no bar to exist; LateUpdate reads it afresh each frame.
 */
#include "game/presentation/EnemyBar.h"

#include <algorithm>

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Entity.h"
#include "engine/scene/FieldTable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/fighters/Base.h"

BRAWL_COMPONENT(EnemyBar);

namespace {
constexpr const char* kCaption = "Caption";
constexpr const char* kUnnamed = "ENEMY";
}  // namespace

// Keeps a reference to the entity, which LateUpdate resolves and checks for null before use.
void EnemyBar::Track(Base& fighter) { target_ = &fighter.entity(); }

std::string EnemyBar::ShownName(const std::string& entityName) const {
    for (const std::string& entry : names) {
        const auto colon = entry.find(':');
        if (colon == std::string::npos) continue;
        // Compares only the part before the colon: "Boss:BIG BOSS" matches "Boss2". An entry
        // starting with a colon has an empty prefix and matches every name.
        if (entityName.compare(0, colon, entry, 0, colon) == 0) return entry.substr(colon + 1);
    }
    return kUnnamed;
}

void EnemyBar::LateUpdate() {
    const eng::Entity* target = target_.Get();
    const Base* fighter = target ? target->Get<Base>() : nullptr;
    // The zero check also guards the division below.
    if (!fighter || fighter->MaxHealth == 0) return;  // nothing struck yet: the bar stays as the fight left it
    // Example: 30 of 120 gives 0.25; health below zero shows as 0.
    if (auto* bar = entity().Get<eng::Slider>()) bar->SetValue(std::max(0.0f, fighter->health / fighter->MaxHealth));
    for (eng::Entity* child : transform().Children())
        if (child->Name() == kCaption)
            if (auto* caption = child->Get<eng::Text>()) caption->text = ShownName(target->Name());
}

void EnemyBar::Fields(eng::FieldTable& t) { t.Add("names", names); }
