#pragma once
// A small street for the fighter tests: the registry with the effects the
// fighters spawn and the dressing sprites, the sound player, a camera with
// the stage bounds under it (Left -10, Right 10, Bottom -4, Top 7), and
// ordinary enemies made from the game's "Enemy" template.

#include <string>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/physics/Body2D.h"
#include "engine/scene/Entity.h"
#include "engine/scene/World.h"
#include "game/fighters/EnemyBase.h"
#include "game/world/DataBase.h"
#include "game/world/DataCenter.h"
#include "tests/game/GameFixture.h"

namespace test {

class EnemyWorld : public GameFixture {
protected:
    static constexpr const char* kHit = EnemyBase::kHitSound;

    explicit EnemyWorld(uint64_t seed = 1) : GameFixture(seed) {
        for (const char* image : {"hat_a", "hat_b", "cloth_a", "cloth_b", "cloth_c"})
            assets.Add(eng::AssetKind::Image, image);
    }

    /// Loads the street; the registry is registered when this returns.
    void BuildStreet() {
        LoadSceneText(R"({ "entities": [
          { "name": "DataCenter", "components": [ { "type": "DataCenter",
              "allFx": [ { "template": "封" }, { "template": "盾" }, { "template": "血渍" } ],
              "AllHat": [ "hat_a", "hat_b" ], "AllCloth": [ "cloth_a", "cloth_b", "cloth_c" ] } ] },
          { "name": "AudioCenter", "components": [ { "type": "AudioCenter",
              "Audios": [ "14_sound_HardPunch3.wav" ] } ] },
          { "name": "Main Camera", "position": [0, 4.69, -10], "components": [ { "type": "Camera" } ] },
          { "name": "MapCenter", "components": [ { "type": "MapCenter" } ] }
        ] })");
    }

    /// An ordinary enemy from the game's template; it starts at the next frame.
    EnemyBase* SpawnEnemy(eng::Vec3 pos, float health = 30) {
        eng::Entity* e = world.Instantiate(Template("Enemy"));
        e->transform().SetPosition(pos);
        auto* enemy = e->Get<EnemyBase>();
        enemy->health = health;
        return enemy;
    }

    /// A fighter that deals hits, facing `faceX`. Named "Player" it is a real
    /// (inactive) player, the one the kill reward goes to.
    eng::Entity* MakeAttacker(const std::string& name, eng::Vec3 pos, float faceX = 1) {
        eng::Entity* e = Make(name, pos);
        Base* b = nullptr;
        if (name == "Player") {
            auto* p = e->Add<Player>();
            Player::instance = p;
            b = p;
        } else {
            b = e->Add<Base>();
        }
        b->FaceDirection = {faceX, 0, 0};
        // Only its facing and name matter; it must not run a start of its own.
        e->SetActive(false);
        return e;
    }

    static eng::Animator& Anim(EnemyBase* e) { return *e->entity().Get<eng::Animator>(); }
    static std::string State(EnemyBase* e) { return std::string(Anim(e).CurrentState()); }
    static eng::Vec3 Pos(const Base* b) { return b->transform().Position(); }
};

}  // namespace test
