// The teleport flash fades in over 0.5 s as it starts, turned a quarter
// turn when asked.

#include <gtest/gtest.h>

#include "engine/render/Sprite.h"
#include "engine/scene/Entity.h"
#include "game/enemies/传送.h"
#include "tests/game/enemies/HazardWorld.h"

namespace {

class TeleportFlashTest : public test::HazardWorld {
protected:
    void SetUp() override { BuildStreet(); }
};

TEST_F(TeleportFlashTest, FadesInFromWhereItsUserLeftIt) {
    eng::Entity* e = DataBase::DC->SpawnFx("传送", {0, 0, 0}, 1);
    auto* sprite = e->Get<eng::Sprite>();
    // Set before the first frame, so the fade has a known start of 0. Halfway through, the bounds
    // are loose and only require a value clearly between the ends.
    sprite->SetFloat("_Fade", 0);
    Seconds(0.25);
    const float mid = sprite->GetFloat("_Fade");
    EXPECT_GT(mid, 0.2f);
    EXPECT_LT(mid, 0.95f);
    // Brings the total to 0.55 s, just past the fade's 0.5 s.
    Seconds(0.3);
    EXPECT_FLOAT_EQ(sprite->GetFloat("_Fade"), 1);
    EXPECT_EQ(e->transform().EulerAngles(), (eng::Vec3{0, 0, 0}));
}

TEST_F(TeleportFlashTest, TurnsAQuarterTurnWhenFlipped) {
    eng::Entity* e = DataBase::DC->SpawnFx("传送", {0, 0, 0}, 1);
    // Set after spawning but before the first frame runs, which is when the turn is expected to
    // show.
    e->Get<传送>()->翻转 = true;
    Frames(1);
    EXPECT_EQ(e->transform().EulerAngles(), (eng::Vec3{0, 0, 90}));
}

}  // namespace
