#pragma once
// A small street for the minor enemies, hazards and skill objects: the
// registry with the game's real effect templates in its catalogue, the sound
// player with every sound key, the health bars, a camera with the stage
// bounds under it (Left -10, Right 10, Bottom -12.69, Top -1.69, around the
// street's depth band), and the player from its template once it is wanted.

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/physics/Body2D.h"
#include "engine/scene/Entity.h"
#include "engine/scene/World.h"
#include "game/fighters/Base.h"
#include "game/fighters/EnemyBase.h"
#include "game/player/Player.h"
#include "game/world/DataBase.h"
#include "game/world/DataCenter.h"
#include "tests/game/GameFixture.h"

namespace test {

class HazardWorld : public GameFixture {
protected:
    static constexpr const char* kHit = "14_sound_HardPunch3.wav";

    explicit HazardWorld(uint64_t seed = 1) : GameFixture(seed) {}

    /// Loads the street; the registry is registered when this returns.
    void BuildStreet() {
        LoadSceneText(R"({ "entities": [
          { "name": "DataCenter", "components": [ { "type": "DataCenter", "allFx": [
              { "template": "封" }, { "template": "盾" }, { "template": "血渍" }, { "template": "拳头烟雾" },
              { "template": "attackfx4" }, { "template": "火拳" }, { "template": "黄环" }, { "template": "封印" },
              { "template": "波" }, { "template": "砸击" }, { "template": "八卦" }, { "template": "传送" },
              { "template": "无敌" }, { "template": "拳头火" }, { "template": "沙雕" }, { "template": "爆炸" },
              { "template": "SwordSlash10" } ] } ] },
          { "name": "AudioCenter", "components": [ { "type": "AudioCenter", "Audios": [
              "14_sound_HardPunch3.wav", "19_sound_Ground4.wav", "24_sound_GoodSmack1.wav",
              "30_sound_explosion6", "爆炸碎石", "释放魔法火焰术2", "传送", "喷火音效" ] } ] },
          { "name": "Main Camera", "position": [0, -4, -10], "components": [ { "type": "Camera" } ] },
          { "name": "MapCenter", "components": [ { "type": "MapCenter" } ] },
          { "name": "HealthBar", "components": [ { "type": "Slider", "min": 0, "max": 1, "value": 1 } ] },
          { "name": "NormalBar", "components": [ { "type": "Slider", "min": 0, "max": 1, "value": 0 } ] }
        ] })");
    }

    /// The player from its template, past its intro, standing at `pos` (at
    /// the depth its placement gives it) with full health.
    Player* ReadyPlayer(eng::Vec3 pos, const std::vector<int>& unlocked = {}) {
        eng::Entity* e = world.Instantiate(Template("Player"));
        e->transform().SetPosition(pos);
        Player* p = e->Get<Player>();
        for (int skill : unlocked) p->SKill[static_cast<size_t>(skill)] = 1;
        Seconds(3.3);
        Place(p, pos);
        p->health = p->MaxHealth;
        return p;
    }

    /// Puts a fighter at `pos`, at the depth its placement gives it.
    static void Place(Base* b, eng::Vec3 pos) { b->transform().SetPosition({pos.x, pos.y, pos.y * 0.5f}); }

    /// An instance of a content template at `pos` (it starts at the next frame).
    eng::Entity* Spawn(std::string_view name, eng::Vec3 pos) {
        eng::Entity* e = world.Instantiate(Template(name));
        e->transform().SetPosition(pos);
        return e;
    }

    /// An ordinary enemy from the game's template, with `health`. Call Stand
    /// once it has started to keep it where it is.
    EnemyBase* SpawnEnemy(eng::Vec3 pos, float health = 30) {
        auto* enemy = Spawn("Enemy", {pos.x, pos.y, pos.y * 0.5f})->Get<EnemyBase>();
        enemy->health = health;
        return enemy;
    }

    /// Stops a started ordinary enemy's wandering (its brain drew a direction at start).
    static void Stand(Base* b) { b->Direction = {0, 0, 0}; }

    static eng::Vec3 Pos(const eng::Behaviour* b) { return b->transform().Position(); }
    static eng::Animator& Anim(const eng::Behaviour* b) { return *b->entity().Get<eng::Animator>(); }
    static std::string State(const eng::Behaviour* b) { return std::string(Anim(b).CurrentState()); }
};

}  // namespace test
