// A body from a scene file, stepped headless: the physics layer in one page.

#include <gtest/gtest.h>

#include "engine/content/AssetCatalog.h"
#include "engine/content/ContentLoader.h"
#include "engine/physics/Body2D.h"
#include "engine/scene/World.h"

using eng::Body2D;
using eng::Constraints;
using eng::Entity;

TEST(Body2DScene, LoadedBodyFallsWithItsSceneSettings) {
    const char* scene = R"({ "entities": [
        { "name": "Ball", "position": [0, 10, 4],
          "components": [ { "type": "Body2D", "gravityScale": 2, "mass": 3 } ] },
        { "name": "Post", "position": [5, 5, 0],
          "components": [ { "type": "Body2D", "freezeX": true, "freezeY": true, "freezeRotation": true } ] } ] })";

    eng::AssetCatalog assets;
    eng::ContentLoader content(eng::ContentFiles(testing::TempDir() + "no-content", {}), assets);
    // The scene loader set below captures content and the scene text by reference. Both are
    // declared before the world, so they are still there while it is torn down.
    eng::World world(1);
    world.SetSceneLoader([&](eng::World& w, const std::string&) { content.BuildSceneText(w, scene, "Hello.json"); });
    world.LoadScene("Hello");
    // The scene has to be loaded before the frames run, or they would step an empty world.
    world.LoadPendingScene();

    for (int i = 0; i < 60; ++i) world.Frame(1.0 / 60);  // one second: 50 fixed steps

    // With gravityScale 2 the ball drops 2 * 9.81 * 0.0004 * 1275, about 10.006, and so ends just
    // below zero.
    Entity* ball = world.Find("Ball");
    ASSERT_NE(ball, nullptr);
    Body2D* body = ball->Get<Body2D>();
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->Mass(), 3.0f);
    // y after n steps of semi-implicit Euler: y0 - g dt^2 n(n+1)/2
    EXPECT_NEAR(ball->transform().Position().y, 10 - 2 * 9.81f * 0.02f * 0.02f * 50 * 51 / 2, 1e-3f);
    // The solver works in x and y, so the depth from the scene must come through exactly.
    EXPECT_EQ(ball->transform().Position().z, 4.0f);

    Entity* post = world.Find("Post");
    ASSERT_NE(post, nullptr);
    // The three separate freeze flags of the scene must add up to the one combined value.
    EXPECT_EQ(post->Get<Body2D>()->GetConstraints(), Constraints::FreezeAll);
    EXPECT_EQ(post->transform().Position(), eng::Vec3(5, 5, 0));
}
