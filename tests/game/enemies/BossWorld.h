#pragma once
// A small arena for the boss tests: the registry with every effect the boss
// spawns (and the "Boss" template itself, as the stage's catalogue holds
// it), the sound player, a main camera with the stage bounds under it, the
// boss from the game's "Boss" template, and a player: either a stand-in
// that only records the hits it takes, or the real one.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameTime.h"
#include "engine/physics/Body2D.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Entity.h"
#include "engine/scene/World.h"
#include "game/enemies/Boss.h"
#include "game/enemies/BossBrain.h"
#include "game/player/Player.h"
#include "game/world/DataBase.h"
#include "game/world/DataCenter.h"
#include "tests/game/GameFixture.h"

namespace test {

/// A player that keeps still and only notes the hits it takes.
class StandInPlayer : public Player {
public:
    std::vector<std::pair<float, eng::Entity*>> hits;
    void GetAttack(float damage, eng::Entity* attacker) override { hits.emplace_back(damage, attacker); }
    void MyStart() override {}
    void MyFixedUpdate() override {}
    void Falldown() override {}
};

class BossWorld : public GameFixture {
protected:
    static constexpr const char* kHit = Boss::kHitSound;
    static constexpr float kDt = eng::GameTime::kFixedDelta;

    explicit BossWorld(uint64_t seed = 1) : GameFixture(seed) {}

    /// Loads the arena; the registry is registered when this returns.
    void BuildArena() {
        LoadSceneText(R"({ "entities": [
          { "name": "DataCenter", "components": [ { "type": "DataCenter",
              "allFx": [ { "template": "封" }, { "template": "盾" }, { "template": "血渍" },
                         { "template": "爆炸" }, { "template": "冲刺" }, { "template": "龙卷风" },
                         { "template": "BossSword" }, { "template": "SwordSlash10" },
                         { "template": "拳头烟雾" }, { "template": "attackfx4" }, { "template": "Boss" } ] } ] },
          { "name": "AudioCenter", "components": [ { "type": "AudioCenter",
              "Audios": [ "14_sound_HardPunch3.wav", "19_sound_Ground4.wav", "24_sound_GoodSmack1.wav",
                          "爆炸碎石", "瞬间移动", "直升机" ] } ] },
          { "name": "Main Camera", "position": [520, -7, -10], "components": [ { "type": "Camera" } ] },
          { "name": "MapCenter", "components": [ { "type": "MapCenter" } ] }
        ] })");
    }

    /// The stand-in player, registered where the boss looks for it.
    StandInPlayer* MakeStandIn(eng::Vec3 pos) {
        eng::Entity* e = Make("Player", pos);
        e->SetTag("Player");
        auto* p = e->Add<StandInPlayer>();
        p->health = 200;
        return p;
    }

    /// The real player from the game's template; it starts at the next frame.
    Player* SpawnPlayer(eng::Vec3 pos) {
        eng::Entity* e = world.Instantiate(Template("Player"));
        e->SetName("Player");
        e->transform().SetPosition(pos);
        return e->Get<Player>();
    }

    /// The boss from the game's template; it starts at the next frame.
    Boss* SpawnBoss(eng::Vec3 pos, float health = 300) {
        eng::Entity* e = world.Instantiate(Template("Boss"));
        e->transform().SetPosition(pos);
        auto* boss = e->Get<Boss>();
        boss->health = health;
        return boss;
    }

    /// Removes `boss` and the player (the registry's cached one too), so a table case can start afresh.
    void Clear(Boss* boss) {
        if (boss) world.Destroy(&boss->entity());
        if (::Player* p = DataBase::Player()) world.Destroy(&p->entity());
        DataBase::Player(nullptr);
        Frames(1);
    }

    /// A fighter that deals hits, facing `faceX`; inactive, so it runs nothing of its own.
    eng::Entity* MakeAttacker(const std::string& name, eng::Vec3 pos, float faceX = 1) {
        eng::Entity* e = Make(name, pos);
        e->Add<Base>()->FaceDirection = {faceX, 0, 0};
        e->SetActive(false);
        return e;
    }

    static BossBrain& Brain(const Boss* b) { return *b->entity().Get<BossBrain>(); }
    static eng::Animator& Anim(const Boss* b) { return *b->entity().Get<eng::Animator>(); }
    static std::string State(const Boss* b) { return std::string(Anim(b).CurrentState()); }
    static eng::Vec3 Pos(const Base* b) { return b->transform().Position(); }
    /// Calls a tactic (or any operation) by name, as a clip would.
    static void Call(Boss* b, std::string_view op) { b->entity().SendMessage(op); }
    /// Stops the per-step face adjustment and draw, so a test drives the tactics alone.
    static void HoldDraw(Boss* b) { Brain(b).SetEnabled(false); }

    /// Free: the draw picks a tactic at the next fixed step.
    static bool Free(const Boss* b) { return !b->IsAttack && !b->isstop && !Brain(b).Ability(); }

    double Now() const { return world.Time().time; }
};

}  // namespace test
