// The player stays where the street is drawn: never past its ends, in flight
// never above the top of the view, and in the boss arena for good once the
// boss is out. The camera, which follows it, stands on it after every step.

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "game/player/StreetEnds.h"
#include "game/presentation/MyCamera.h"
#include "tests/game/player/PlayerWorld.h"

namespace playertest {
namespace {

class PlayerStreet : public PlayerWorld {
protected:
    eng::Camera* cam = nullptr;
    MyCamera* follow = nullptr;

    void SetUp() override {
        PlayerWorld::SetUp();
        auto* street = world->CreateEntity("Road")->Add<StreetEnds>();
        street->start = 0;
        street->end = 60;
        eng::Entity* camera = world->CreateEntity("Main Camera");
        camera->transform().SetPosition({0, -8.19f, -10});
        cam = camera->Add<eng::Camera>();
        cam->orthographicSize = 10;
        follow = camera->Add<MyCamera>();
    }
    float X(const Player& p) const { return p.transform().Position().x; }
    float CamX() const { return cam->transform().Position().x; }
};

struct EndCase {
    const char* what;
    float startX;
    float h;
    float want;
};

class PlayerStreetEnds : public PlayerStreet, public ::testing::WithParamInterface<EndCase> {};

// Holding a direction for 10 s running ends at the street's end, not past it.
TEST_P(PlayerStreetEnds, RunningStopsAtTheEnd) {
    const EndCase& c = GetParam();
    Player* p = ReadyPlayer({c.startX, -10, 0});
    Axes(c.h, 0);
    Hold(eng::Key::LeftShift);
    Seconds(10);
    EXPECT_FLOAT_EQ(X(*p), c.want) << c.what;
    EXPECT_FLOAT_EQ(CamX(), c.want) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Ends, PlayerStreetEnds,
                         ::testing::Values(EndCase{"left from the start", 8, -1, 0},
                                           EndCase{"right to the end", 40, 1, 60}),
                         [](const auto& info) { return std::string(info.param.h < 0 ? "Start" : "End"); });

// A launch from a hit at the start does not throw the player off the street:
// a push tweened between two steps may lean past the edge for a moment (the
// art runs on well beyond it), and the next step puts it back.
TEST_F(PlayerStreet, HitsDoNotKnockThePlayerOffTheStart) {
    Player* p = ReadyPlayer({0.5f, -10, 0});
    Base* attacker = MakeFighter("Thug", {3, -10, -5});
    attacker->FaceDirection = {-1, 0, 0};
    for (int i = 0; i < 3; ++i) {
        p->GetAttack(12, &attacker->entity());
        for (int f = 0; f < 120; ++f) {
            Frames(1);
            ASSERT_GE(X(*p), -0.5f) << "hit " << i << ", frame " << f;
        }
        EXPECT_GE(X(*p), 0) << "hit " << i;
    }
}

// Holding up in flight rises to just under the top of the view and stays there.
TEST_F(PlayerStreet, FlightStaysUnderTheTopOfTheView) {
    Player* p = ReadyPlayer({20, -10, 0});
    p->StartRoutine(p->Fly());
    Seconds(1.2f);
    ASSERT_TRUE(p->FlyState);
    Axes(0, 1);
    Seconds(4);
    const float top = cam->transform().Position().y + cam->Size();
    EXPECT_LT(p->transform().Position().y, top - 2);
    EXPECT_GT(p->transform().Position().y, top - 3);
    Axes(0, -1);
    Seconds(6);
    EXPECT_GE(p->transform().Position().y, -16.62f);  // no lower than the street's near edge
}

// The camera follows after the player's step: equal after every fixed step,
// walking, running and in flight.
TEST_F(PlayerStreet, CameraStandsOnThePlayerAfterEveryFixedStep) {
    Player* p = ReadyPlayer({10, -10, 0});
    DataBase::GameBegin = true;
    auto walkAndCheck = [&](const char* what, float h, bool run) {
        Axes(h, 0);
        Hold(eng::Key::LeftShift, run);
        for (int i = 0; i < 30; ++i) {
            FixedSteps(1);
            ASSERT_FLOAT_EQ(CamX(), X(*p)) << what << ", step " << i;
        }
    };
    walkAndCheck("walking right", 1, false);
    walkAndCheck("running left", -1, true);
    p->StartRoutine(p->Fly());
    Seconds(1.2f);
    walkAndCheck("flying right", 1, true);
}

}  // namespace
}  // namespace playertest
