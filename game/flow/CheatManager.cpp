#include "game/flow/CheatManager.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/MessageTable.h"
#include "engine/scene/World.h"
#include "engine/store/SettingStore.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/flow/ADManager.h"
#include "game/flow/BaseUi.h"
#include "game/player/Player.h"
#include "game/player/StoredUpgrades.h"

BRAWL_COMPONENT(CheatManager);

namespace {

// The running player, or nullptr (the start page, the intro, a stage being left).
Player* RunningPlayer() { return Player::instance.Get(); }

// A reward runs when the host reports back, possibly after the panel's scene
// is gone; then there is nothing left to reward.
ADManager::Action Reward(CheatManager& panel, void (*grant)(CheatManager&)) {
    return [self = eng::Ref<CheatManager>(&panel), grant] {
        if (CheatManager* p = self.Get()) grant(*p);
    };
}

std::string Fixed2(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
    return buf;
}

std::string Shortest(float v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string();
}

}  // namespace

void CheatManager::Fields(eng::FieldTable& t) {
    t.Add("maxHPText", maxHPText);
    t.Add("attackText", attackText);
    t.Add("attackRangeText", attackRangeText);
    t.Add("invencibleToggle", invencibleToggle);
}

void CheatManager::Messages(eng::MessageTable& t) {
    t.On("AddHealth", &CheatManager::AddHealth);
    t.On("AddAttack", &CheatManager::AddAttack);
    t.On("AddAttackRange", &CheatManager::AddAttackRange);
    t.On("TurnInvencible", &CheatManager::TurnInvencibleFromToggle);
    t.On("InitData", &CheatManager::InitData);
    t.On("UpdateHP", &CheatManager::UpdateHP);
    t.On("UpdateAttack", &CheatManager::UpdateAttack);
    t.On("UpdateAttackRange", &CheatManager::UpdateAttackRange);
}

void CheatManager::OnEnable() {
    UpdateHP();
    UpdateAttack();
    UpdateAttackRange();
    // Nobody can fight behind the panel: time stands still while it is open.
    if (BaseUi* ui = BaseUi::Instance.Get()) ui->HoldForPanel(true);
}

void CheatManager::OnDisable() {
    if (BaseUi* ui = BaseUi::Instance.Get()) ui->HoldForPanel(false);
}

void CheatManager::Update() {
    // A result screen is the last word: the panel gives way to it.
    const BaseUi* ui = BaseUi::Instance.Get();
    if (!ui) return;
    const std::string_view shown = ui->ShownScreen();
    if (shown == "gameover" || shown == "stageclear") entity().SetActive(false);
}

eng::SettingStore& CheatManager::Store() const { return world().Settings(); }

// ---- The stored values, through the player when there is one ----

void CheatManager::SetMaxHealth(int value) {
    if (Player* p = RunningPlayer()) return p->SetMaxHealth(value);
    Store().SetInt(StoredUpgrades::kMaxHealthKey, value);
    Store().Save();
}

void CheatManager::SetPower(float value) {
    if (Player* p = RunningPlayer()) return p->Power(value);
    Store().SetFloat(StoredUpgrades::kPowerKey, std::max(value, StoredUpgrades::kDefaultPower));
    Store().Save();
}

void CheatManager::SetAttackRange(float value) {
    if (Player* p = RunningPlayer()) return p->SetAttackRange(value);
    Store().SetFloat(StoredUpgrades::kRangeKey, value);
    Store().Save();
}

// ---- Purchases ----

void CheatManager::AddHealth() {
    ADManager::ShowAD(world(), ADName::AddHealthVideo, Reward(*this, [](CheatManager& c) {
                          c.SetMaxHealth(StoredUpgrades::MaxHealth(c.Store()) + kHealthStep);
                          if (Player* p = RunningPlayer()) p->health += static_cast<float>(kHealthStep);
                          c.UpdateHP();
                      }));
}

void CheatManager::AddAttack() {
    ADManager::ShowAD(world(), ADName::AddPowerVideo, Reward(*this, [](CheatManager& c) {
                          c.SetPower(StoredUpgrades::Power(c.Store()) + kPowerStep);
                          c.UpdateAttack();
                      }));
}

void CheatManager::AddAttackRange() {
    ADManager::ShowAD(world(), ADName::AddAttackRangeVideo, Reward(*this, [](CheatManager& c) {
                          c.SetAttackRange(StoredUpgrades::Range(c.Store()) + kRangeStep);
                          c.UpdateAttackRange();
                      }));
}

void CheatManager::TurnInvencible(bool /*value*/) {
    eng::Toggle* toggle = invencibleToggle.Get();
    Player* player = RunningPlayer();
    // Silent sets: the toggle's own notification would call back in here.
    auto show = [toggle](bool on) {
        if (toggle) toggle->SetIsOnWithoutNotify(on);
    };
    if (player && player->invencible) {
        player->invencible = false;
        show(false);
    } else if (player && toggle && toggle->IsOn()) {
        // Until the advert is watched the toggle shows on and nothing is granted.
        ADManager::ShowAD(world(), ADName::InvencibleVideo, Reward(*this, [](CheatManager& c) {
                              if (Player* p = RunningPlayer()) p->invencible = true;
                              if (eng::Toggle* t = c.invencibleToggle.Get()) t->SetIsOnWithoutNotify(true);
                          }));
    } else {
        // No player to protect: nothing to buy.
        show(false);
    }
}

void CheatManager::InitData() {
    SetMaxHealth(StoredUpgrades::kDefaultMaxHealth);
    if (Player* p = RunningPlayer()) p->health = std::min(p->health, p->MaxHealth);
    SetPower(StoredUpgrades::kDefaultPower);
    SetAttackRange(StoredUpgrades::kDefaultRange);
    UpdateAttack();
    UpdateAttackRange();
    UpdateHP();
}

// ---- Labels ----

void CheatManager::UpdateHP() {
    if (eng::Text* t = maxHPText.Get()) t->text = std::to_string(StoredUpgrades::MaxHealth(Store()));
}

void CheatManager::UpdateAttack() {
    // Through the player when there is one: reading Power keeps its copy current.
    Player* p = RunningPlayer();
    const float power = p ? p->Power() : StoredUpgrades::Power(Store());
    if (eng::Text* t = attackText.Get()) t->text = Fixed2(power);
}

void CheatManager::UpdateAttackRange() {
    if (eng::Text* t = attackRangeText.Get()) t->text = Shortest(StoredUpgrades::Range(Store()));
}
