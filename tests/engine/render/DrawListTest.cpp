/*
 * Builds small worlds and checks the order and the values that DrawList takes from their sprites,
 * then how an orthographic Camera maps world points to pixels and back. Put names each sprite's
 * image after its entity, so a built list can be read back as names.
 */
#include "engine/render/DrawList.h"

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/scene/World.h"

using eng::Vec3;

namespace {
eng::Sprite* Put(eng::World& w, const char* name, float z, int order) {
    auto* e = w.CreateEntity(name);
    e->transform().SetPosition({0, 0, z});
    auto* s = e->Add<eng::Sprite>();
    s->image = name;
    s->sortingOrder = order;
    return s;
}
}  // namespace

TEST(DrawList, FartherFirstThenSortingOrderThenCreation) {
    eng::World w;
    // Created out of drawing order, so an unsorted list would fail. The two at z 5 are split by
    // sorting order, -1 before 2; mid-a and mid-b tie on both and fall back to creation.
    Put(w, "near", -1, 0);
    Put(w, "far-front", 5, 2);
    Put(w, "far-back", 5, -1);
    Put(w, "mid-a", 0, 0);
    Put(w, "mid-b", 0, 0);
    auto* hidden = Put(w, "hidden", 0, 0);
    hidden->entity().SetActive(false);
    auto* disabled = Put(w, "disabled", 0, 0);
    disabled->SetEnabled(false);

    eng::DrawList list;
    list.Build(w);
    std::vector<std::string> order;
    for (auto& item : list.Items()) order.push_back(item.sprite->image);
    EXPECT_EQ(order, (std::vector<std::string>{"far-back", "far-front", "mid-a", "mid-b", "near"}));
}

TEST(DrawList, CarriesMirrorFadeAndAlpha) {
    eng::World w;
    auto* s = Put(w, "fighter", 0, 0);
    s->entity().transform().SetLocalScale({-1, 1, 1});
    s->SetAlpha(0.25f);
    // Alpha and fade are kept apart: setting alpha to 0.25 leaves the fade at 1.
    EXPECT_EQ(s->GetFloat("_Fade"), 1.0f);
    s->SetFloat("_Fade", 0.5f);
    eng::DrawList list;
    list.Build(w);
    ASSERT_EQ(list.Items().size(), 1u);
    EXPECT_EQ(list.Items()[0].scale.x, -1.0f);
    EXPECT_EQ(list.Items()[0].fade, 0.5f);
    EXPECT_EQ(list.Items()[0].color.a, 0.25f);
}

TEST(Camera, MapsWorldToScreenAndBack) {
    eng::World w;
    auto* cam = w.CreateEntity("Main Camera")->Add<eng::Camera>();
    cam->entity().transform().SetPosition({100, 5, -10});
    cam->orthographicSize = 5;
    EXPECT_EQ(eng::Camera::Main(w), cam);
    // The view centre is the middle of the screen; one unit is height / 10 pixels.
    eng::Vec2 centre = cam->WorldToScreen({100, 5, 0}, 1280, 720);
    EXPECT_FLOAT_EQ(centre.x, 640);
    EXPECT_FLOAT_EQ(centre.y, 360);
    eng::Vec2 up = cam->WorldToScreen({101, 6, 0}, 1280, 720);
    // 720 / 10 is 72 pixels a unit, so x is 640 + 72; y is 360 - 72, as screen y grows downwards.
    EXPECT_FLOAT_EQ(up.x, 712);
    EXPECT_FLOAT_EQ(up.y, 288);
    Vec3 back = cam->ScreenToWorld(up, 1280, 720);
    EXPECT_NEAR(back.x, 101, 1e-4);
    EXPECT_NEAR(back.y, 6, 1e-4);
    cam->entity().SetActive(false);
    EXPECT_EQ(eng::Camera::Main(w), nullptr);
}
