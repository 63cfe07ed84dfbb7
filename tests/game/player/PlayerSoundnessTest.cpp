// No soft-lock: after any mix of hits, launches, landings, grabs and attacks,
// a living player takes commands again within 2 s of its last hit.

#include "engine/core/Random.h"
#include "tests/game/player/PlayerWorld.h"

namespace playertest {
namespace {

using PlayerSoundness = PlayerWorld;

TEST_F(PlayerSoundness, RandomBarrageNeverLeavesThePlayerStuck) {
    world->Settings().SetInt("MaxHealth", 10000000);
    Player* p = ReadyPlayer({0, -10, 0});
    std::vector<eng::Entity*> thugs;
    for (int i = 0; i < 3; ++i) thugs.push_back(&MakeFighter("Thug", {-3.0f + 3 * i, -10, -5}, 1e9f)->entity());
    std::vector<eng::Entity*> props = {MakePickup("crate", {1, -10, 0}, true), MakePickup("barrel", {-1, -10, 0}, true)};
    MakePickup("医疗包", {2, -9.5f, 0});

    eng::Random rng(20240611);
    int hits = 0, frames = 0, launches = 0, grabs = 0;
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        // Bring the props that lie on the street back within reach.
        for (eng::Entity* prop : props) {
            Base* b = prop->Get<Base>();
            if (p->holdentity == prop || b->Sky() || p->Sky()) continue;
            const eng::Vec3 at = p->transform().Position() + eng::Vec3{rng.Range(-1.5f, 1.5f), 0, 0};
            prop->transform().SetPosition(at);
        }
        const int length = rng.Range(30, 150);
        for (int f = 0; f < length; ++f, ++frames) {
            Release();
            const float roll = rng.Value();
            Axes(roll < 0.3f ? 0.0f : rng.Range(-1.0f, 1.0f), rng.Value() < 0.5f ? 0.0f : rng.Range(-1.0f, 1.0f));
            if (rng.Value() < 0.3f) Hold(eng::Key::J);
            if (rng.Value() < 0.2f) Hold(eng::Key::K);
            if (rng.Value() < 0.15f) Hold(eng::Key::L);
            if (rng.Value() < 0.3f) Hold(eng::Key::LeftShift);
            if (rng.Value() < 0.01f) p->Holdup();  // as the grab clip's event does
            if (rng.Value() < 0.12f) {
                const int who = rng.Range(0, 4);
                const float damage = rng.Range(0.0f, 14.0f);
                p->GetAttack(damage, who < 3 ? thugs[static_cast<size_t>(who)] : nullptr);
                ++hits;
                if (damage >= Player::kHeavyHit) ++launches;
            }
            if (p->holdentity != nullptr) ++grabs;
            Frames(1);
            // Keep the fight where the props and thugs are.
            eng::Vec3 at = p->transform().Position();
            if (std::abs(at.x) > 6 && !p->Sky()) p->transform().SetPosition({at.x > 0 ? 5.0f : -5.0f, at.y, at.z});
        }
        // Quiet: nothing held, no more hits.
        Release();
        int waited = 0;
        while (waited < 120 && !AcceptsInput(*p)) {
            Frames(1);
            ++waited;
        }
        ASSERT_TRUE(AcceptsInput(*p)) << "stuck in " << State(*p) << " isstop " << p->isstop << " IsAttack "
                                      << p->IsAttack << " sky " << p->Sky() << " hurt counter "
                                      << p->Continuitygetattack() << " y " << p->transform().Position().y << " ground "
                                      << p->Ground_y << " vy " << p->entity().Get<eng::Body2D>()->Velocity().y
                                      << " constraints " << int(p->entity().Get<eng::Body2D>()->GetConstraints());
        ASSERT_GT(p->health, 0);
        Frames(rng.Range(0, 30));
    }
    // The barrage really did all of it.
    EXPECT_GT(hits, 300);
    EXPECT_GT(launches, 50);
    EXPECT_GT(grabs, 0);
    EXPECT_GT(frames, 3000);
}

}  // namespace
}  // namespace playertest
