#pragma once
// A small street for the traffic tests: the registry with the effects
// traffic spawns (and the sword it summons), the sound player with the
// traffic sounds, the health bars, and a player: a stand-in that only notes
// its hits, or the real one from its template.

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Entity.h"
#include "game/enemies/Car.h"
#include "game/enemies/carSpawn.h"
#include "engine/scene/World.h"
#include "game/world/DataBase.h"
#include "game/world/DataCenter.h"
#include "tests/game/enemies/BossWorld.h"
#include "tests/game/enemies/HazardWorld.h"

namespace test {

// A road from x 120 to 90 with two road men; `from` in the spawner's fields becomes `to`.
inline std::string Road(const std::string& from = "", const std::string& to = "") {
    std::string road = R"({ "name": "Road", "position": [120, -7, -3.5], "components": [ { "type": "carSpawn",
        "Carspng": ["car_red", "car_blue", "car_taxi"], "car": { "template": "Car" },
        "point1": { "ref": "Road/P1" }, "point2": { "ref": "Road/P2" },
        "point3": { "ref": "Road/P3" }, "point4": { "ref": "Road/P4" },
        "roadmans": [ { "ref": "Man A" }, { "ref": "Man B" } ] } ],
      "children": [ { "name": "S0", "position": [0, 0, 0] }, { "name": "S1", "position": [-2, 0, 0] },
                    { "name": "S2", "position": [-4, 0, 0] }, { "name": "S3", "position": [-6, 0, 0] },
                    { "name": "P1", "position": [-8, -2, -1] }, { "name": "P2", "position": [-30, -3, -1.5] },
                    { "name": "P3", "position": [-10, -3, -1.5] }, { "name": "P4", "position": [-12, -15, -7] } ] },
      { "name": "Man A", "position": [110, -10, -5] }, { "name": "Man B", "position": [108, -12, -6] })";
    if (!from.empty()) road.replace(road.find(from), from.size(), to);
    return road;
}


class TrafficWorld : public HazardWorld {
protected:
    explicit TrafficWorld(uint64_t seed = 1) : HazardWorld(seed) {}

    void BuildTraffic() {
        LoadSceneText(R"({ "entities": [
          { "name": "DataCenter", "components": [ { "type": "DataCenter", "allFx": [
              { "template": "封" }, { "template": "盾" }, { "template": "血渍" }, { "template": "attackfx4" },
              { "template": "传送" }, { "template": "无敌" }, { "template": "爆炸" }, { "template": "Sword" },
              { "template": "拳头烟雾" } ] } ] },
          { "name": "AudioCenter", "components": [ { "type": "AudioCenter", "Audios": [
              "14_sound_HardPunch3.wav", "19_sound_Ground4.wav", "24_sound_GoodSmack1.wav",
              "30_sound_explosion6", "1_sound_trucks_moving", "摩托车" ] } ] },
          { "name": "Main Camera", "position": [300, -4, -10], "components": [ { "type": "Camera" } ] },
          { "name": "MapCenter", "components": [ { "type": "MapCenter" } ] },
          { "name": "HealthBar", "components": [ { "type": "Slider", "min": 0, "max": 1, "value": 1 } ] },
          { "name": "NormalBar", "components": [ { "type": "Slider", "min": 0, "max": 1, "value": 0 } ] }
        ] })");
    }

    /// A road of cars from x 120 to 90 (see Road) on a street with the crash effect and sounds.
    void BuildRoad(const std::string& from = "", const std::string& to = "") {
        LoadSceneText(R"({ "entities": [
          { "name": "DataCenter", "components": [ { "type": "DataCenter", "allFx": [ { "template": "attackfx4" } ] } ] },
          { "name": "AudioCenter", "components": [ { "type": "AudioCenter", "Audios": [
              "14_sound_HardPunch3.wav", "1_sound_trucks_moving" ] } ] },
          )" + Road(from, to) + R"( ] })");
    }
    std::vector<Car*> Cars() const {
        std::vector<Car*> out;
        world.ForEachEntity([&](eng::Entity& e) {
            if (auto* c = e.Get<Car>(); c && !e.IsDestroying()) out.push_back(c);
        });
        return out;
    }

    /// A stand-in player at `pos` that notes its hits; the stage counts as running.
    StandInPlayer* StandIn(eng::Vec3 pos) {
        eng::Entity* e = Make("Player", pos);
        e->SetTag("Player");
        auto* p = e->Add<StandInPlayer>();
        p->health = 200;
        DataBase::GameBegin = true;
        return p;
    }
    double Now() const { return world.Time().time; }
};

}  // namespace test
