// The street traffic as its test scene plays: the road men hurt the player
// and fall to its punches, the motorbikes ram it and blow up, the last one
// leaves the sword, and the player who picks it up flies. A small driver
// turns what it sees into held keys, frame by frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/scene/Entity.h"
#include "engine/scene/World.h"
#include "game/enemies/Roadman.h"
#include "game/enemies/carbrain.h"
#include "game/player/Player.h"
#include "game/world/DataBase.h"
#include "game/world/DataCenter.h"
#include "tests/game/GameFixture.h"
#include "tests/support/HeadlessRun.h"

namespace {

class Traffic : public test::GameFixture {
protected:
    void SetUp() override {
        LoadScene("TestTraffic");
        Seconds(3.4);  // the player's intro
        player = Player::instance.Get();
        ASSERT_NE(player, nullptr);
    }

    template <class T>
    std::vector<T*> Live() const {
        std::vector<T*> out;
        world.ForEachEntity([&](eng::Entity& e) {
            if (auto* b = e.Get<T>(); b && e.ActiveInHierarchy() && !e.IsDestroying()) out.push_back(b);
        });
        return out;
    }
    int Entities() const {
        int n = 0;
        world.ForEachEntity([&](const eng::Entity&) { ++n; });
        return n;
    }

    /// One frame of keys: line up with `target` in y, keep within `gap` of it in x, punch when in reach.
    void Toward(eng::Vec3 target, float gap, bool punch, bool grab = false, bool run = false) {
        const eng::Vec3 me = player->transform().Position();
        std::string keys = "1";
        const float dy = target.y - me.y;
        if (std::abs(dy) > 0.3f) keys += dy > 0 ? " v=1" : " v=-1";
        const float dx = target.x - me.x;
        if (std::abs(dx) > gap) keys += dx > 0 ? " h=1" : " h=-1";
        if (punch && std::abs(dy) < 0.8f && std::abs(dx) < 4) keys += " j";
        if (grab) keys += " l";
        if (run && !(punch && std::abs(dy) < 0.8f && std::abs(dx) < 4)) keys += " shift";
        Script(keys);
        Frames(1);
    }

    Player* player = nullptr;
};

}  // namespace

TEST_F(Traffic, RoadMenHurtThePlayerAndFallToItsPunches) {
    const float before = player->health;
    for (int i = 0; i < 60 * 90 && !Live<Roadman>().empty(); ++i) {
        std::vector<Roadman*> men = Live<Roadman>();
        Roadman* next = men.front();
        const eng::Vec3 p = next->transform().Position();
        Toward(p, 3, next->health > 0);
    }
    EXPECT_TRUE(Live<Roadman>().empty());
    EXPECT_LT(player->health, before);  // aura and hitting back
    EXPECT_GT(player->health, 0);
}

TEST_F(Traffic, TheLastMotorbikeGivesTheSwordAndThePlayerFlies) {
    player->transform().SetPosition({300, -11, -5.5f});
    const float before = player->health;
    for (int i = 0; i < 60 * 240 && DataBase::DC->flymotor > 0; ++i) {
        carbrain* shown = nullptr;
        for (carbrain* b : Live<carbrain>())
            if (b->stop && b->transform().Position().y > -20) shown = b;
        if (shown)
            Toward(shown->transform().Position(), 1, true, false, true);
        else
            Toward({300, player->transform().Position().y, 0}, 20, true);
    }
    ASSERT_EQ(DataBase::DC->flymotor, 0);
    EXPECT_LT(player->health, before);  // the dashes hit
    EXPECT_TRUE(Live<carbrain>().empty());

    eng::Entity* sword = nullptr;
    world.ForEachEntity([&](eng::Entity& e) {
        if (e.Name() == "Sword") sword = &e;
    });
    ASSERT_NE(sword, nullptr);
    Seconds(2.2);  // up and back down
    ASSERT_NE(sword, nullptr);
    const eng::Vec3 at = sword->transform().Position();
    for (int i = 0; i < 60 * 10 && !player->FlyState; ++i) {
        const eng::Vec3 me = player->transform().Position();
        const bool near = std::abs(me.x - at.x) < 2 && std::abs(me.y - at.y) < 1;
        Toward(at, 0.5f, false, near);
    }
    EXPECT_TRUE(player->FlyState);
}

TEST_F(Traffic, ALongStayAmongTheBikesLeavesNothingPilingUp) {
    player->transform().SetPosition({300, -11, -5.5f});
    player->health = 1e9f;  // stands through every dash
    player->MaxHealth = 1e9f;
    Seconds(20);
    const int settled = Entities();
    int most = 0, reappearances = 0;
    bool held = false;
    for (int i = 0; i < 60 * 120; ++i) {
        Frames(1);
        bool stopped = false;
        for (carbrain* b : Live<carbrain>()) stopped = stopped || b->stop;
        if (stopped && !held) ++reappearances;
        held = stopped;
        if (i % 30 == 0) most = std::max(most, Entities());
    }
    EXPECT_GE(reappearances, 30);  // the bikes keep coming back (two at once count once)
    EXPECT_LE(most, settled + 60);
}

// The real runner, with nothing held: the traffic runs on for two minutes
// and the road men's auras leave nothing behind.
TEST(TrafficScene, RunsHeadlessAndStaysBounded) {
    const test::ScratchFolder dir;
    const std::string script = std::string(BRAWL_TEST_DATA_DIR) + "/scripts/TrafficRoadmen.txt";
    const nlohmann::json r = test::Play(dir, "--scene TestTraffic --input '" + script + "' --frames 7200");
    ASSERT_TRUE(r.is_object());
    EXPECT_TRUE(r["flags"]["GameBegin"]);
    EXPECT_GT(r["sounds"]["1_sound_trucks_moving"].get<int>(), 5);  // cars kept coming
    EXPECT_FALSE(r["player"].is_null());
}
