#pragma once
// A small stage for the player: registry with its effect catalogue, sound
// player, the two health bars, and a player built like its template, with
// the real animator controllers. Null audio that counts plays, memory-only
// setting store, fixed 1/60 s frames, input set frame by frame.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorLibrary.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/audio/Audio.h"
#include "engine/input/InputFrame.h"
#include "engine/physics/Body2D.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "engine/ui/Slider.h"
#include "game/fighters/ActiveBase.h"
#include "game/fighters/Base.h"
#include "game/fighters/Interactive.h"
#include "game/player/Player.h"
#include "game/presentation/AudioCenter.h"
#include "game/presentation/HitFeel.h"
#include "game/world/DataBase.h"
#include "game/world/DataCenter.h"

namespace playertest {

inline constexpr const char* kHitSound = "14_sound_HardPunch3.wav";

class PlayerWorld : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;
    // What the player's clips play: hits and landings, the swings and the impacts of each step.
    static constexpr const char* kClips[] = {kHitSound, "19_sound_Ground4.wav", "24_sound_GoodSmack1.wav", "挥拳1", "挥拳2",
                                             "出拳风声", "踢腿风声", "轻击1", "轻击2", "重拳"};

    eng::Audio audio;
    eng::AnimatorLibrary anims;
    std::unique_ptr<eng::World> world;
    std::map<std::string, std::unique_ptr<eng::CodeTemplate>> fx;
    DataCenter* dc = nullptr;
    eng::Slider* healthBar = nullptr;
    eng::Slider* normalBar = nullptr;
    eng::InputFrame input;

    void SetUp() override {
        DataBase::Reset();
        Player::instance = nullptr;
        for (const char* key : kClips) audio.Clips().Add(eng::AudioClip{key, 0.2f});
        audio.MakeCurrent();
        anims.LoadFile(std::string(BRAWL_CONTENT_DIR) + "/animators/Player.json");
        anims.LoadFile(std::string(BRAWL_CONTENT_DIR) + "/animators/PlayerFly.json");
        world = std::make_unique<eng::World>(7);
        world->Settings().SetInt(HitFeel::kHitPauseKey, 0);  // the fight's own timings
        world->Animators().SetLibrary(&anims);

        dc = world->CreateEntity("DataCenter")->Add<DataCenter>();
        for (const char* name : {"封", "盾", "血渍", "拳头烟雾", "attackfx4"}) AddFx(name, {});
        AddFx("Sword", [](eng::World&, eng::Entity& root) {
            root.SetTag("Pickup");
            root.Add<Interactive>();
        });
        auto* audioCenter = world->CreateEntity("AudioCenter")->Add<AudioCenter>();
        for (const char* key : kClips) audioCenter->Audios.push_back(eng::ClipRef{key});
        healthBar = world->CreateEntity("HealthBar")->Add<eng::Slider>();
        normalBar = world->CreateEntity("NormalBar")->Add<eng::Slider>();
    }

    void TearDown() override {
        world.reset();
        DataBase::Reset();
        Player::instance = nullptr;
    }

    void AddFx(const std::string& name, eng::CodeTemplate::BuildFn build) {
        fx[name] = std::make_unique<eng::CodeTemplate>(name, std::move(build));
        dc->AllFx[name] = fx[name].get();
    }

    /// The player as its template builds it; `setup` runs before it wakes.
    Player* MakePlayer(eng::Vec3 pos = {0, -10, 0}, const std::function<void(Player&)>& setup = {}) {
        eng::CodeTemplate t("Player", [&](eng::World& w, eng::Entity& root) {
            root.SetTag("Player");
            root.transform().SetPosition(pos);
            root.Add<eng::Animator>()->SetController("Player");
            Player* p = root.Add<Player>();
            p->health = 200;
            p->SKill.assign(13, 0);
            p->Flyanimator.name = "PlayerFly";
            p->AttackFx = {fx["attackfx4"].get()};
            root.Add<ActiveBase>();
            w.CreateEntity("shadow", &root)->transform().SetLocalPosition({0, -1.69f, 0.001f});
            w.CreateEntity("hand", &root)->transform().SetLocalPosition({0.7f, 1.3f, -0.01f});
            w.CreateEntity("head", &root);
            w.CreateEntity("feet", &root);
            w.CreateEntity("wings", &root)->SetActive(false);
            if (setup) setup(*p);
        });
        return world->Instantiate(t)->Get<Player>();
    }

    /// A player past its 3 s intro, standing idle.
    Player* ReadyPlayer(eng::Vec3 pos = {0, -10, 0}, const std::function<void(Player&)>& setup = {}) {
        Player* p = MakePlayer(pos, setup);
        Seconds(3.2f);
        // The intro's knock pushed it back; put it where asked, at its drawing depth.
        p->transform().SetPosition({pos.x, pos.y, pos.y * 0.5f});
        return p;
    }

    /// A plain fighter registered in allEnemy.
    Base* MakeFighter(const std::string& name, eng::Vec3 pos, float health = 50) {
        eng::Entity* e = world->CreateEntity(name);
        e->transform().SetPosition(pos);
        Base* b = e->Add<Base>();
        b->health = health;
        dc->allEnemy.push_back(e);
        return b;
    }

    /// A pickup: a medical kit, the sword, or a carryable prop with body and depth placement.
    eng::Entity* MakePickup(const std::string& name, eng::Vec3 pos, bool carryable = false) {
        eng::Entity* e = world->CreateEntity(name);
        e->transform().SetPosition({pos.x, pos.y, pos.y * 0.5f});  // as depth placement puts it
        e->Add<Interactive>();
        if (carryable) {
            auto* body = e->Add<eng::Body2D>();
            body->SetConstraints(eng::Constraints::FreezeAll);
            body->SetGravityScale(3);
            e->Add<Base>()->health = 12;
            e->Add<ActiveBase>();
        }
        return e;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world->Inputs().Set(input);
            world->Frame(kFrame);
        }
    }
    /// Runs frames until `n` more fixed steps have run.
    void FixedSteps(int n) {
        const uint64_t until = world->Time().fixedStepCount + static_cast<uint64_t>(n);
        while (world->Time().fixedStepCount < until) Frames(1);
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }

    void Hold(eng::Key key, bool held = true) {
        if (held)
            input.Hold(key);
        else
            input.held.reset(static_cast<size_t>(key));
    }
    void Axes(float h, float v) {
        input.horizontal = h;
        input.vertical = v;
    }
    void Release() { input = eng::InputFrame{}; }

    static eng::Animator& AnimOf(Player& p) { return *p.entity().Get<eng::Animator>(); }
    static std::string State(Player& p) { return std::string(AnimOf(p).CurrentState()); }
    int Plays(const std::string& clip) const {
        auto it = audio.PlayCounts().find(clip);
        return it == audio.PlayCounts().end() ? 0 : it->second;
    }
    /// Live entities of that name, those timed to go included.
    int Count(const std::string& name) const {
        int n = 0;
        world->ForEachEntity([&](eng::Entity& e) {
            if (e.Name() == name) ++n;
        });
        return n;
    }
    /// Whether the player takes commands again.
    static bool AcceptsInput(Player& p) { return p.animaover && !p.isstop && !p.Seal() && !p.IsAttack; }
};

}  // namespace playertest
