#pragma once
// A small pitch for the football squad: the registry with the effects the
// squad uses, the sound player, the health bars, and the squad built from the
// game's own templates (the ball "足球" and footballers "football1".."4").

#include <string>
#include <vector>

#include "engine/physics/Body2D.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Entity.h"
#include "game/enemies/football.h"
#include "game/enemies/footboy.h"
#include "game/fighters/EnemyBase.h"
#include "tests/game/enemies/HazardWorld.h"

namespace test {

class FootballWorld : public HazardWorld {
protected:
    static constexpr const char* kSealSound = football::kSealSound;

    void BuildPitch() {
        LoadSceneText(R"({ "entities": [
          { "name": "DataCenter", "components": [ { "type": "DataCenter", "allFx": [
              { "template": "封" }, { "template": "盾" }, { "template": "血渍" }, { "template": "拳头烟雾" },
              { "template": "attackfx4" }, { "template": "封印" }, { "template": "八卦脚环" } ] } ] },
          { "name": "AudioCenter", "components": [ { "type": "AudioCenter", "Audios": [
              "14_sound_HardPunch3.wav", "19_sound_Ground4.wav", "24_sound_GoodSmack1.wav", "释放魔法火焰术2" ] } ] },
          { "name": "MapCenter", "components": [ { "type": "MapCenter" } ] },
          { "name": "HealthBar", "components": [ { "type": "Slider", "min": 0, "max": 1, "value": 1 } ] },
          { "name": "NormalBar", "components": [ { "type": "Slider", "min": 0, "max": 1, "value": 0 } ] }
        ] })");
    }

    /// A footballer from the game's template, named `name`, at `pos`.
    footboy* SpawnBoy(const std::string& name, eng::Vec3 pos) {
        eng::Entity* e = Spawn("Footballer", pos);
        e->SetName(name);
        return e->Get<footboy>();
    }

    /// The ball from its template at `pos`, serving `boys` in that order.
    football* SpawnBall(eng::Vec3 pos, const std::vector<footboy*>& boys, float health = 300) {
        eng::Entity* e = Spawn("足球", pos);
        auto* ball = e->Get<football>();
        ball->health = health;
        for (footboy* b : boys) ball->footballer.emplace_back(&b->entity());
        return ball;
    }

    /// The whole squad as the stage places it.
    struct Squad {
        football* ball = nullptr;
        std::vector<footboy*> boys;
    };
    Squad SpawnSquad() {
        eng::Entity* root = world.Instantiate(Template("FootballSquad"));
        Squad s;
        for (int i = 0; i < root->transform().ChildCount(); ++i) {
            eng::Entity* c = root->transform().Child(i);
            if (auto* b = c->Get<footboy>()) s.boys.push_back(b);
            if (auto* f = c->Get<football>()) s.ball = f;
        }
        return s;
    }

    static Base& Fighter(const footboy* b) { return *b->entity().Get<Base>(); }
    static float Alpha(const eng::Behaviour* b) { return b->entity().Get<eng::Sprite>()->Alpha(); }
    /// Makes every footballer ready (hovering), as if the player had come near.
    void Wake(const std::vector<footboy*>& boys) {
        for (footboy* b : boys) Fighter(b).BrainBegin = true;
        OneFixedStep();
        for (footboy* b : boys) Fighter(b).BrainBegin = false;
    }
    double Now() const { return world.Time().time; }
};

}  // namespace test
