/*
 * Shows at most one hint at a time and takes it down once the player has acted on it or its time
 * is up. Start finds the two ball games, then Update either watches the prompt on show through
 * Done or looks for the next one through Needed. Show records the time and the opponents' health,
 * and Done later compares against these figures to tell that a blow has landed.
 */
#include "game/presentation/StreetPrompts.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Entity.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "game/enemies/football.h"
#include "game/enemies/篮球.h"
#include "game/fighters/Base.h"
#include "game/player/Player.h"
#include "game/world/DataBase.h"
#include "game/world/DataCenter.h"

BRAWL_COMPONENT(StreetPrompts);

namespace {
constexpr float kNear = 20;  // x distance at which an encounter is the player's


// Total health of the fighters still present. Missing entities and those without a Base add
// nothing, and health below 0 counts as 0, so 30, -5 and a destroyed fighter give 30.
float HealthOf(const std::vector<eng::Ref<eng::Entity>>& fighters) {
    float total = 0;
    for (const auto& ref : fighters)
        if (const eng::Entity* e = ref.Get())
            if (const Base* b = e->Get<Base>()) total += std::max(b->health, 0.0f);
    return total;
}

float SquadHealth(const football& ball) { return HealthOf(ball.footballer); }

float CourtHealth() {
    const DataCenter* dc = DataBase::DC.Get();
    return dc ? HealthOf(dc->Players) : 0;
}

bool Near(const eng::Entity& e, const Player& p) {
    return std::abs(e.transform().Position().x - p.transform().Position().x) < kNear;
}
}  // namespace

void StreetPrompts::Fields(eng::FieldTable& t) {
    t.Add("label", label);
    t.Add("backing", backing);
    t.Add("swordText", swordText);
    t.Add("ballText", ballText);
    t.Add("courtText", courtText);
    t.Add("showFor", showFor);
}

void StreetPrompts::Start() {
    // The stage's two ball games, found once: the football by its name, the
    // basketball as the first entity that carries one.
    if (eng::Entity* e = world().Find("足球")) ball_ = e->Get<football>();
    // Once court_ is set the remaining entities are skipped, so the first active match stays; an
    // inactive court at this moment is not picked up later.
    world().ForEachEntity([&](eng::Entity& e) {
        if (!court_ && e.ActiveInHierarchy()) court_ = e.Get<篮球>();
    });
    // Puts the backing out of sight whatever state the scene gave it.
    Hide();
}

bool StreetPrompts::Needed(Topic t) const {
    const Player* p = Player::instance.Get();
    if (!p || !p->animaover || DataBase::boss || DataBase::Playerdie) return false;
    switch (t) {
        case Topic::Sword:
            if (p->FlyState) return false;
            // An interactive entity counts as a sword when its name contains "Sword" anywhere;
            // entries whose entity is gone are passed over.
            for (const auto& ref : DataBase::CanInteractive())
                if (const eng::Entity* e = ref.Get(); e && e->Name().find("Sword") != std::string::npos) return true;
            return false;
        case Topic::Ball: {
            const football* ball = ball_.Get();
            return ball && ball->isallrepare && !ball->over && Near(ball->entity(), *p);
        }
        case Topic::Court: {
            const 篮球* b = court_.Get();
            const eng::Entity* to = b ? b->Ower() : nullptr;
            // The court prompt needs Ower() to give somebody, and somebody other than the player.
            return to && to != &p->entity() && Near(b->entity(), *p);
        }
    }
    return false;
}

// Not simply the opposite of Needed: walking away ends the sword prompt, but the ball and court
// prompts stay until health drops or time runs out. A missing player, the boss or the player's
// death ends whichever is showing.
bool StreetPrompts::Done(Topic t) const {
    const Player* p = Player::instance.Get();
    if (!p || DataBase::boss || DataBase::Playerdie) return true;
    switch (t) {
        case Topic::Sword:
            return p->FlyState || !Needed(t);
        case Topic::Ball: {
            const football* ball = ball_.Get();
            // Compares with the total noted in Show, so a squad at 300 then and 290 now is done. A
            // footballer whose entity has gone lowers the total too.
            return !ball || ball->over || SquadHealth(*ball) < ballHealth_;
        }
        case Topic::Court:
            return CourtHealth() < courtHealth_;
    }
    return true;
}

void StreetPrompts::Update() {
    const double now = world().Time().time;
    if (showing_) {
        // The return below applies even after hiding, so the next prompt comes up in a later
        // update at the earliest.
        if (Done(topic_) || now - since_ >= showFor) Hide();
        return;
    }
    // The order of this list is the priority when several encounters call for a prompt at once.
    for (Topic t : {Topic::Sword, Topic::Ball, Topic::Court})
        if (!Shown(t) && Needed(t)) {
            Show(t);
            return;
        }
}

void StreetPrompts::Show(Topic t) {
    // Marked on showing, not on completion, so a prompt that merely times out does not come back.
    shown_[static_cast<size_t>(t)] = true;
    showing_ = true;
    topic_ = t;
    since_ = world().Time().time;
    // Both totals are taken afresh for whichever topic comes up, because Done has nothing else to
    // measure a blow against.
    if (const football* ball = ball_.Get()) ballHealth_ = SquadHealth(*ball);
    courtHealth_ = CourtHealth();
    if (eng::Text* text = label.Get())
        text->text = t == Topic::Sword ? swordText : t == Topic::Ball ? ballText : courtText;
    if (eng::Entity* b = backing.Get()) b->SetActive(true);
}

void StreetPrompts::Hide() {
    showing_ = false;
    if (eng::Entity* b = backing.Get()) b->SetActive(false);
}
