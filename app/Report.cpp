/*
 * Gathers the state of a world into one JSON text. BuildReport reads the world, the audio counts
 * and several static game objects, and puts null, zero, "none" or an empty list where something is
 * absent, so the top-level keys are the same in each report.
 */
#include "app/Report.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "engine/host/AdSimulator.h"
#include "engine/host/RecordingHost.h"
#include "engine/scene/World.h"
#include "game/enemies/Boss.h"
#include "game/flow/BaseUi.h"
#include "game/player/Player.h"
#include "game/player/StoredUpgrades.h"
#include "game/presentation/RunStats.h"
#include "game/world/DataBase.h"
#include "game/world/DataCenter.h"

namespace {
// Game time is a sum of frame times; six decimals keep 120 frames at "2.0".
double Rounded(double v) { return std::round(v * 1e6) / 1e6; }

// The host methods asked for so far, when the host keeps them.
std::vector<std::string> HostCalls(eng::World& world) {
    // A null host comes out of both casts as null, so it gives an empty list, as does a host of
    // any other type.
    const eng::Host* host = world.Bridge().GetHost();
    if (auto* rec = dynamic_cast<const eng::RecordingHost*>(host)) return rec->Calls();
    if (auto* sim = dynamic_cast<const eng::AdSimulator*>(host)) return sim->Calls();
    return {};
}

// The boss fighter while it is in the world: not before the reveal, nor after its death.
const Boss* FindBoss(const eng::World& world) {
    const Boss* found = nullptr;
    // The callback cannot stop the walk, so the !found test is what keeps the first match. An
    // entity already being destroyed is passed over even if it has a Boss.
    world.ForEachEntity([&found](const eng::Entity& e) {
        if (!found && !e.IsDestroying()) found = e.Get<Boss>();
    });
    return found;
}
}  // namespace

std::string BuildReport(eng::World& world, const eng::Audio& audio, int frames) {
    nlohmann::json r;
    r["frames"] = frames;
    r["gameTime"] = Rounded(world.Time().time);
    r["timeScale"] = world.TimeScale();
    r["scene"] = world.SceneName();
    const eng::SettingStore& settings = world.Settings();
    // Pairs that each start with a string make the JSON library build an object here, not an array
    // of arrays.
    r["store"] = {{StoredUpgrades::kMaxHealthKey, StoredUpgrades::MaxHealth(settings)},
                  {StoredUpgrades::kPowerKey, StoredUpgrades::Power(settings)},
                  {StoredUpgrades::kRangeKey, StoredUpgrades::Range(settings)}};
    // Made an object up front because a default json value is null; a run without sounds then
    // shows {}.
    nlohmann::json sounds = nlohmann::json::object();
    for (auto& [clip, count] : audio.PlayCounts()) sounds[clip] = count;
    r["sounds"] = sounds;
    r["flags"] = {{"GameBegin", DataBase::GameBegin},
                  {"Playerdie", DataBase::Playerdie},
                  {"boss", DataBase::boss},
                  {"bossdie", DataBase::bossdie}};
    // A scene without a registry reports an idle clock and no fighters.
    const DataCenter* dc = DataBase::DC.Get();
    r["gameClock"] = dc ? dc->Gametime : 0;
    r["fighters"] = dc ? dc->allEnemy.size() : 0;
    if (Player* p = Player::instance.Get()) {
        const eng::Vec3 pos = p->transform().Position();
        r["player"] = {{"x", pos.x}, {"y", pos.y}, {"health", p->health}, {"maxHealth", p->MaxHealth},
                       {"power", p->Power()}, {"range", p->NormAttackRange}};
    } else {
        r["player"] = nullptr;
    }
    if (const Boss* b = FindBoss(world))
        r["boss"] = {{"health", b->health}, {"x", b->transform().Position().x}};
    else
        r["boss"] = nullptr;
    if (const RunStats* stats = RunStats::Instance.Get())
        r["stats"] = {{"time", stats->Time()},
                      {"kills", stats->Kills()},
                      {"bestCombo", stats->BestCombo()},
                      {"damageTaken", std::lround(stats->DamageTaken())}};
    else
        r["stats"] = nullptr;
    const BaseUi* ui = BaseUi::Instance.Get();
    r["screen"] = ui ? std::string(ui->ShownScreen()) : std::string("none");
    r["hostCalls"] = HostCalls(world);
    // Indents by two spaces. The library's default object type sorts its keys, so the order of the
    // assignments above does not show in the text. dump throws on strings that are not valid
    // UTF-8.
    return r.dump(2);
}
