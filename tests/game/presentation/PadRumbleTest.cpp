// Rumble reaches the input devices for hits taken, heavy hits landed and
// explosions, by weight, and not at all when switched off.

#include <utility>
#include <vector>

#include "engine/input/Input.h"
#include "game/flow/SettingKeys.h"
#include "game/player/Player.h"
#include "game/presentation/PadRumble.h"
#include "tests/game/flow/FlowWorld.h"

namespace {

// A device that keeps what it was asked to do.
struct RumbleRecorder : eng::InputSource {
    std::vector<std::pair<float, float>> calls;  // strength, seconds
    // It supplies no input, so adding this device does not steer the player.
    void Poll(eng::InputFrame&) override {}
    void Rumble(float strength, float seconds) override { calls.emplace_back(strength, seconds); }
};

struct PadRumbleTest : flowtest::FlowWorld {
    RumbleRecorder pad;
    PadRumbleTest() {
        LoadStage(true);
        Frames(1);
        world.Inputs().AddSource(&pad);
    }
    // The input system holds a pointer to pad. This body runs before pad is destroyed and while
    // the base class's world still exists, so no dead pointer is left behind.
    ~PadRumbleTest() override { world.Inputs().RemoveSource(&pad); }
};

}  // namespace

TEST_F(PadRumbleTest, HeavierIsStrongerAndLightLandedHitsAreNotFelt) {
    // The order matters: felt cases run from weakest to strongest, 2, 9 and then 40, as each
    // strength is compared with the last. The pair 8.9 and 9 pins the threshold for landed hits,
    // which is inclusive.
    struct Case {
        const char* what;
        void (*fn)(eng::World&, float);
        float damage;
        bool felt;
    } cases[] = {
        {"a light hit taken", PadRumble::HitTaken, 2, true},
        {"a light hit landed", PadRumble::HitLanded, 8.9f, false},
        {"a heavy hit landed", PadRumble::HitLanded, 9, true},
        {"a big hit taken", PadRumble::HitTaken, 40, true},
    };
    float last = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pad.calls.clear();
        c.fn(world, c.damage);
        ASSERT_EQ(pad.calls.size(), c.felt ? 1u : 0u);
        if (!c.felt) continue;
        EXPECT_GE(pad.calls[0].first, last);
        EXPECT_GT(pad.calls[0].second, 0);
        last = pad.calls[0].first;
    }
    // The last felt case was the hit of 40, which must reach full strength, the same as an
    // explosion.
    EXPECT_FLOAT_EQ(last, 1);
    pad.calls.clear();
    PadRumble::Explosion(world);
    ASSERT_EQ(pad.calls.size(), 1u);
    EXPECT_FLOAT_EQ(pad.calls[0].first, 1);
}

TEST_F(PadRumbleTest, ThePlayerHitShakesThePadUnlessRumbleIsOff) {
    ::Player* p = ::Player::instance.Get();
    ASSERT_NE(p, nullptr);
    p->GetAttack(20, nullptr);
    EXPECT_EQ(pad.calls.size(), 1u);
    world.Settings().SetInt(SettingKeys::kRumble, 0);
    p->GetAttack(20, nullptr);
    PadRumble::Explosion(world);
    // Still the one call from the first hit: the setting is read at the time of each rumble, so
    // switching it off works at once.
    EXPECT_EQ(pad.calls.size(), 1u);
}
