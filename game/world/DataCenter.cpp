#include "game/world/DataCenter.h"

#include <cmath>
#include <stdexcept>

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "engine/ui/Slider.h"
#include "game/fighters/Base.h"
#include "game/player/Player.h"
#include "game/presentation/AudioCenter.h"
#include "game/world/MapCenter.h"

BRAWL_COMPONENT(DataCenter);

DataCenter::DataCenter() = default;

void DataCenter::Awake() {
    DataBase::DC = this;
    for (eng::TemplateRef fx : allFx) {
        if (!fx) continue;
        if (!AllFx.emplace(fx->Name(), fx).second)
            throw std::runtime_error("DataCenter on \"" + entity().Name() + "\": allFx lists two templates named \"" +
                                     fx->Name() + "\"");
    }
    StartRoutine(计时());
}

void DataCenter::Fields(eng::FieldTable& t) {
    t.Add("Gametime", Gametime);
    t.Add("flymotor", flymotor);
    t.Add("Players", Players);
    t.Add("AllHat", AllHat);
    t.Add("AllCloth", AllCloth);
    t.Add("allFx", allFx);
    t.Add("audiocenter", audiocenter);
    t.Add("PlayerHealthBar", PlayerHealthBar);
    t.Add("NormalBar", NormalBar);
    t.Add("MapCenter", MapCenter);
    t.Add("player", player);
}

eng::Routine DataCenter::计时() {
    for (;;) {
        ++Gametime;
        co_await eng::Seconds(1);
    }
}

eng::Entity* DataCenter::SpawnFx(std::string_view Fxname, eng::Vec3 pos, float SurviveTime) {
    auto it = AllFx.find(Fxname);
    if (it == AllFx.end()) return nullptr;
    return SpawnFx(it->second, pos, SurviveTime);
}

eng::Entity* DataCenter::SpawnFx(const eng::Template* Fx, eng::Vec3 pos, float SurviveTime) {
    if (!Fx) return nullptr;
    eng::Entity* e = world().Instantiate(*Fx);
    float r = world().Rng().Range(-0.5f, 0.5f);
    eng::Vec3 s = e->transform().LocalScale();
    e->transform().SetLocalScale({s.x + r, s.y + r, s.z + r});
    e->transform().SetPosition(pos);
    world().Destroy(e, SurviveTime);
    return e;
}

std::vector<eng::ImageRef> DataCenter::GetClothAndHat() {
    // The upper bound is count - 1, exclusive: the last sprite of each list is
    // never worn. Kept as the dressing has always looked.
    auto pick = [this](const std::vector<eng::ImageRef>& from) {
        int i = world().Rng().Range(0, static_cast<int>(from.size()) - 1);
        return i >= 0 && i < static_cast<int>(from.size()) ? from[static_cast<size_t>(i)] : eng::ImageRef{};
    };
    std::vector<eng::ImageRef> out;
    out.push_back(pick(AllCloth));
    out.push_back(pick(AllHat));
    return out;
}

bool DataCenter::Excluded(std::string_view name, const NameList& excludename) {
    for (const std::string& part : excludename)
        if (name.find(part) != std::string_view::npos) return true;
    return false;
}

namespace {

float Distance(eng::Vec3 a, eng::Vec3 b) { return eng::Vec3::Distance(a, b); }

// Candidates within `distance` in 3D (inclusive), not excluded, in list order.
std::vector<eng::Entity*> WithinSphere(const DataCenter::EntityList& list, eng::Vec3 center, float distance,
                                       const DataCenter::NameList& excludename) {
    std::vector<eng::Entity*> out;
    for (const auto& ref : list) {
        eng::Entity* e = ref.Get();
        if (!e) continue;
        if (Distance(center, e->transform().Position()) <= distance && !DataCenter::Excluded(e->Name(), excludename))
            out.push_back(e);
    }
    return out;
}

// The first live entity of the list: the seed of the single-nearest queries.
eng::Entity* Seed(const DataCenter::EntityList& list) {
    for (const auto& ref : list)
        if (eng::Entity* e = ref.Get()) return e;
    return nullptr;
}

}  // namespace

std::vector<eng::Entity*> DataCenter::GetNearestEnemies(eng::Vec3 center, float distance,
                                                        const NameList& excludename) const {
    std::vector<eng::Entity*> out;
    for (const auto& ref : allEnemy) {
        eng::Entity* e = ref.Get();
        if (!e) continue;
        eng::Vec3 p = e->transform().Position();
        if (std::abs(p.x - center.x) > distance) continue;
        // A grounded target must stand in the centre's depth band; an airborne
        // one must have left the ground from that band and be within reach above it.
        const Base* b = e->Get<Base>();
        bool inReach = (b && b->Sky())
                           ? std::abs(p.y - center.y) <= distance && std::abs(center.y - b->Ground_y) < 1
                           : std::abs(p.y - center.y) <= 1;
        if (!inReach || Excluded(e->Name(), excludename)) continue;
        out.push_back(e);
    }
    return out;
}

std::vector<eng::Entity*> DataCenter::GetNearestEnemiesRange(eng::Vec3 center, float distance,
                                                             const NameList& excludename) const {
    return WithinSphere(allEnemy, center, distance, excludename);
}

std::vector<eng::Entity*> DataCenter::GetNearestInteractivies(eng::Vec3 center, float distance,
                                                              const NameList& excludename) const {
    return WithinSphere(canInteractive, center, distance, excludename);
}

eng::Entity* DataCenter::GetNearestEnemy(eng::Vec3 center, float /*distance*/, const NameList& excludename) const {
    // No range, as the nearest-fighter query has never had one; no caller relies on it.
    eng::Entity* best = Seed(allEnemy);
    if (!best) return nullptr;
    float bestD = Distance(center, best->transform().Position());
    for (const auto& ref : allEnemy) {
        eng::Entity* e = ref.Get();
        if (!e) continue;
        float d = Distance(center, e->transform().Position());
        if (d < bestD && !Excluded(e->Name(), excludename)) {
            best = e;
            bestD = d;
        }
    }
    return best;
}

eng::Entity* DataCenter::GetNearestInteractive(eng::Vec3 center, float distance, const NameList& excludename) const {
    eng::Entity* best = Seed(canInteractive);
    if (!best) return nullptr;
    // The seed is never tested against the exclusion list, and a seed at exactly
    // the range passes the final test although no scanned prop there could win.
    float bestD = Distance(center, best->transform().Position());
    for (const auto& ref : canInteractive) {
        eng::Entity* e = ref.Get();
        if (!e) continue;
        float d = Distance(center, e->transform().Position());
        if (d < distance && d < bestD && !Excluded(e->Name(), excludename)) {
            best = e;
            bestD = d;
        }
    }
    return bestD > distance ? nullptr : best;
}
