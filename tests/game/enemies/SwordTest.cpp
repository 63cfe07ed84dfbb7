// The boss's sword swing: fade in, wind up, sweep down, shake and slash.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Entity.h"
#include "game/enemies/Sword.h"
#include "tests/game/enemies/HazardWorld.h"

namespace {

// Follows one swing of the sword through its pose, fade, slash effect and the camera, read at
// chosen moments. SetUp builds the sword by hand and runs a frame before a test acts. One test
// awaits the swing inside a routine of its own to learn when it ends, the other only sends the
// message that begins it.
class SwordTest : public test::HazardWorld {
protected:
    void SetUp() override {
        BuildStreet();
        sword = Make("BossSword", {3, -6, 0});
        sprite = sword->Add<eng::Sprite>();
        swing = sword->Add<Sword>();
        Frames(1);
    }
    eng::Entity* sword = nullptr;
    eng::Sprite* sprite = nullptr;
    Sword* swing = nullptr;
};

TEST_F(SwordTest, SwingFadesInWindsUpSweepsAndSlashes) {
    const eng::Vec3 camera = eng::Camera::Main(world)->transform().Position();
    bool running = true;
    // State goes in as parameters because a coroutine keeps those in its frame, while captures
    // would die with the temporary lambda.
    swing->StartRoutine([](bool& flag, Sword* s) -> eng::Routine {
        co_await s->Swing();
        flag = false;
    }(running, swing));
    EXPECT_EQ(sprite->GetFloat("_Fade"), 0);

    Seconds(0.25);
    EXPECT_FLOAT_EQ(sprite->GetFloat("_Fade"), 1);
    Seconds(0.13);  // all but wound up
    EXPECT_NEAR(sword->transform().EulerAngles().z, 60.88f, 0.5f);
    EXPECT_EQ(CountNamed("SwordSlash10"), 0);

    Seconds(0.27);  // 0.2 s into the sweep: the slash and the shake
    eng::Entity* slash = FindNamed("SwordSlash10");
    ASSERT_NE(slash, nullptr);
    EXPECT_EQ(slash->transform().Position(), sword->transform().Position());
    Seconds(0.1);
    EXPECT_NE(eng::Camera::Main(world)->transform().Position(), camera);

    // 0.4 + 0.2 + 0.7 s plus the frames the waits round up to.
    EXPECT_TRUE(running);
    // Brings the clock to 1.4 s (0.25 + 0.13 + 0.27 + 0.1 + 0.65), just past the end.
    Seconds(0.65);
    EXPECT_FALSE(running);
    // The angle is read unwrapped, more than a full turn below the 60.88 of the wind-up.
    EXPECT_NEAR(sword->transform().EulerAngles().z, -353.1f, 0.5f);
    EXPECT_EQ(eng::Camera::Main(world)->transform().Position(), camera);
    Seconds(0.3);
    EXPECT_EQ(CountNamed("SwordSlash10"), 0);
}

TEST_F(SwordTest, AttackStartsTheSwingByName) {
    ASSERT_TRUE(sword->SendMessage("Attack"));
    Seconds(0.38);
    EXPECT_NEAR(sword->transform().EulerAngles().z, 60.88f, 0.5f);
}

}  // namespace
