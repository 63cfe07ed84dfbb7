#pragma once
// The 2D physics of a World: one Box2D world, stepped once per fixed step
// after FixedUpdate. Bodies are Body2D behaviours; this class keeps them in
// step with their transforms:
//   before the step  a body whose entity was moved by code since the last
//                    step is teleported to its transform (velocity kept)
//   after the step   frozen axes are put back, and every enabled body writes
//                    x, y and (unless rotation is frozen) z rotation to its
//                    transform; z is never touched
// No Box2D type appears here: game code only sees engine types.

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Vec.h"

class b2Body;
struct b2BodyDef;

namespace eng {

class World;
class Body2D;

class PhysicsWorld {
public:
    /// Gravity in world units per second squared.
    static constexpr Vec2 kDefaultGravity{0.0f, -9.81f};
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;

    explicit PhysicsWorld(World& world);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Advances every enabled body by `dt` seconds (the World passes the fixed delta).
    void Step(float dt);

    /// Gravity in world units per second squared.
    Vec2 Gravity() const;
    void SetGravity(Vec2 gravity);

    /// Bodies that currently exist (enabled or not), for tools and tests.
    size_t BodyCount() const { return bodies_.size(); }
    World& world() const { return world_; }

private:
    friend class Body2D;
    struct Native;  // the Box2D world

    // Body2D creates and releases its Box2D body through these.
    b2Body* CreateBody(Body2D& owner, const b2BodyDef& def);
    void DestroyBody(Body2D& owner, b2Body* body);

    World& world_;
    std::unique_ptr<Native> native_;
    std::vector<Body2D*> bodies_;  ///< creation order, so stepping is deterministic
};

}  // namespace eng
