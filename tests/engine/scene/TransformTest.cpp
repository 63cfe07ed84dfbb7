/*
 * Checks how a transform combines with its parents: local values go through the parent's scale,
 * then its rotation, then its position, and world values set on a child are turned back into local
 * ones. It also covers changing parents, the order of children and the refusal of loops. Results
 * are compared through ExpectNear, since rotation leaves small float errors.
 */
#include "engine/scene/Transform.h"

#include <gtest/gtest.h>

#include "engine/scene/World.h"

using eng::Entity;
using eng::Vec3;
using eng::World;

namespace {
void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}
}  // namespace

TEST(Transform, ChildFollowsParentScaleRotationAndMirror) {
    World w;
    Entity* parent = w.CreateEntity("p");
    Entity* child = w.CreateEntity("c", parent);
    parent->transform().SetPosition({10, 5, -1});
    child->transform().SetLocalPosition({2, 0, 0.5f});
    ExpectNear(child->transform().Position(), {12, 5, -0.5f});

    // The child's local x of 2 becomes -2, so its world x is 10 - 2 = 8.
    parent->transform().SetLocalScale({-1, 1, 1});  // facing left mirrors children
    ExpectNear(child->transform().Position(), {8, 5, -0.5f});

    parent->transform().SetLocalScale({2, 2, 1});
    parent->transform().SetLocalEulerAngles({0, 0, 90});
    // Scale comes before rotation: (2, 0) grows to (4, 0), a quarter turn makes it (0, 4), and the
    // parent's (10, 5) gives (10, 9).
    ExpectNear(child->transform().Position(), {10, 9, -0.5f});
    ExpectNear(child->transform().EulerAngles(), {0, 0, 90});
    ExpectNear(child->transform().LossyScale(), {2, 2, 1});
}

TEST(Transform, SetPositionUnderParentSetsLocal) {
    World w;
    Entity* parent = w.CreateEntity("p");
    parent->transform().SetPosition({3, 4, 0});
    parent->transform().SetLocalScale({-2, 1, 1});
    Entity* child = w.CreateEntity("c", parent);
    child->transform().SetPosition({1, 1, 0});
    ExpectNear(child->transform().Position(), {1, 1, 0});
    // The parent is undone in reverse: (1 - 3) / -2 = 1 and (1 - 4) / 1 = -3.
    ExpectNear(child->transform().LocalPosition(), {1, -3, 0});
}

TEST(Transform, ReparentingKeepsWorldPositionWhenAsked) {
    World w;
    Entity* a = w.CreateEntity("a");
    Entity* b = w.CreateEntity("b");
    Entity* prop = w.CreateEntity("prop");
    a->transform().SetPosition({5, 0, 0});
    b->transform().SetPosition({-5, 2, 0});
    prop->transform().SetPosition({1, 1, 0});
    // The world position is kept by default, so the local one becomes (1 - 5, 1 - 0).
    prop->transform().SetParent(a);
    ExpectNear(prop->transform().Position(), {1, 1, 0});
    ExpectNear(prop->transform().LocalPosition(), {-4, 1, 0});
    // With false the local (-4, 1) is kept instead, and the prop jumps to (-5 - 4, 2 + 1).
    prop->transform().SetParent(b, false);
    ExpectNear(prop->transform().Position(), {-9, 3, 0});
    EXPECT_EQ(a->transform().ChildCount(), 0);
    EXPECT_EQ(b->transform().Child(0), prop);
    prop->transform().SetParent(nullptr);
    ExpectNear(prop->transform().Position(), {-9, 3, 0});
}

TEST(Transform, ChildrenKeepTheirOrderAndCyclesAreRefused) {
    World w;
    Entity* root = w.CreateEntity("root");
    Entity* c0 = w.CreateEntity("shadow", root);
    Entity* c1 = w.CreateEntity("hand", root);
    Entity* c2 = w.CreateEntity("marker", root);
    EXPECT_EQ(root->transform().Child(0), c0);
    EXPECT_EQ(root->transform().Child(1), c1);
    EXPECT_EQ(root->transform().Child(2), c2);
    // An index outside the list, negative ones included, gives null.
    EXPECT_EQ(root->transform().Child(3), nullptr);
    EXPECT_EQ(root->transform().Child(-1), nullptr);
    root->transform().SetParent(c1);  // would make a loop
    EXPECT_EQ(root->transform().Parent(), nullptr);
}

TEST(Transform, InverseUndoesTransformPoint) {
    World w;
    Entity* e = w.CreateEntity("e");
    e->transform().SetPosition({3, -2, 1});
    e->transform().SetLocalEulerAngles({0, 0, 37});
    // A mirrored, uneven scale together with a turn shows up an inverse that undoes the steps in
    // the wrong order.
    e->transform().SetLocalScale({-1.5f, 0.5f, 1});
    Vec3 p{0.3f, 7, 2};
    ExpectNear(e->transform().InverseTransformPoint(e->transform().TransformPoint(p)), p);
}
