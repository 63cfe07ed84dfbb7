// The stage as art draws: one per sprite, placed through the camera, its
// clip and timeline stepped to whole frames.

#include "engine/render/StagePainter.h"

#include <gtest/gtest.h>

#include "engine/render/ArtLibrary.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/scene/World.h"

TEST(StagePainter, StepsTimelinesToWholeFrames) {
    const struct {
        float t, seconds;
        bool loop;
        float stepped, next;
    } cases[] = {
        {0.49f, 1, false, 7 / 15.0f, 8 / 15.0f},  // fifteen frames a second
        {0.98f, 1, false, 1, 1},                  // the end holds
        {0.98f, 1, true, 0, 1 / 15.0f},           // a loop's end is its start
        {0.2f, 0.2f, false, 1 / 3.0f, 2 / 3.0f},  // a short clip has few frames
        {0.6f, 0, false, 1, 1},                   // a held pose is one frame
    };
    for (const auto& c : cases) {
        const float stepped = eng::StagePainter::StepToFrame(c.t, c.seconds, c.loop);
        EXPECT_NEAR(stepped, c.stepped, 1e-5f) << c.t << " of " << c.seconds << " s";
        EXPECT_NEAR(eng::StagePainter::NextFrame(stepped, c.seconds, c.loop), c.next, 1e-5f) << c.t << " of " << c.seconds;
    }
}

TEST(StagePainter, PlacesEachSpriteThroughTheCamera) {
    eng::ArtLibrary art;
    art.LoadText(R"({ "images": { "Box": { "shapes": [ { "type": "rect", "center": [0, 0], "size": [1, 1] } ] } } })",
                 "test.json");
    eng::World world;
    world.CreateEntity("Main Camera")->Add<eng::Camera>()->orthographicSize = 5;  // 72 pixels a unit
    auto* s = world.CreateEntity("box")->Add<eng::Sprite>();
    s->image = "Box";
    s->flipX = true;
    s->color = {1, 0.5f, 1, 0.8f};
    s->SetFloat("_Fade", 0.5f);
    s->entity().transform().SetPosition({1, 2, 0});
    s->entity().transform().SetLocalScale({2, 1, 1});

    eng::StagePainter painter(art);
    eng::DrawCommands out;
    painter.Paint(world, *eng::Camera::Main(world), {0, 0, 1280, 720}, out);
    ASSERT_EQ(out.Arts().size(), 1u);
    const eng::ArtDraw& d = out.Arts()[0];
    EXPECT_EQ(d.entry, art.Find("Box").entry);
    EXPECT_FLOAT_EQ(d.origin.x, 640 + 72);
    EXPECT_FLOAT_EQ(d.origin.y, 360 - 144);
    EXPECT_FLOAT_EQ(d.scale.x, -144);  // twice as wide, mirrored
    EXPECT_FLOAT_EQ(d.scale.y, -72);   // art is y-up, the screen y-down
    EXPECT_FLOAT_EQ(d.unit, 72);
    EXPECT_FLOAT_EQ(d.tint.a, 0.4f);   // alpha times fade
    EXPECT_TRUE(out.mesh.Empty()) << "sprites go as art draws, not triangles";
}
