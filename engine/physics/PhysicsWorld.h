#pragma once
// Placeholder until the physics layer lands: the World's hooks only.
namespace eng {
class World;
class PhysicsWorld {
public:
    explicit PhysicsWorld(World&) {}
    void Step(float) {}
};
}  // namespace eng
