#pragma once
// Placeholder until the animator lands: the World's hooks only.
namespace eng {
class World;
class AnimatorSystem {
public:
    explicit AnimatorSystem(World&) {}
    void Advance(float) {}
};
}  // namespace eng
