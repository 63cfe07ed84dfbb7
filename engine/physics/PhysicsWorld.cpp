#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include <box2d/box2d.h>

#include "engine/physics/Body2D.h"

namespace eng {

struct PhysicsWorld::Native {
    b2World world{b2Vec2(kDefaultGravity.x, kDefaultGravity.y)};
};

PhysicsWorld::PhysicsWorld(World& world) : world_(world), native_(std::make_unique<Native>()) {}

PhysicsWorld::~PhysicsWorld() {
    // The World destroys its entities first; this only guards a body that outlives us.
    for (Body2D* b : bodies_) {
        b->body_ = nullptr;
        b->physics_ = nullptr;
    }
}

void PhysicsWorld::Step(float dt) {
    if (dt <= 0) return;
    // No game code runs in here, so the list cannot change while we walk it.
    bool anyFree = false;
    for (Body2D* b : bodies_) {
        if (!b->body_->IsEnabled()) continue;
        b->BeforeStep();
        anyFree = anyFree || !(b->freezeX_ && b->freezeY_ && b->freezeRotation_);
    }
    // Bodies have no fixtures, so nothing touches: when every body is frozen
    // in place a step could only move them for AfterStep to put them back.
    // Box2D's step reads the clock several times per body; skip it then.
    if (anyFree)
        native_->world.Step(dt, kVelocityIterations, kPositionIterations);
    else
        native_->world.ClearForces();
    for (Body2D* b : bodies_)
        if (b->body_->IsEnabled()) b->AfterStep();
}

Vec2 PhysicsWorld::Gravity() const {
    const b2Vec2 g = native_->world.GetGravity();
    return {g.x, g.y};
}

void PhysicsWorld::SetGravity(Vec2 gravity) { native_->world.SetGravity(b2Vec2(gravity.x, gravity.y)); }

b2Body* PhysicsWorld::CreateBody(Body2D& owner, const b2BodyDef& def) {
    b2Body* body = native_->world.CreateBody(&def);
    bodies_.push_back(&owner);
    return body;
}

void PhysicsWorld::DestroyBody(Body2D& owner, b2Body* body) {
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), &owner), bodies_.end());
    if (body) native_->world.DestroyBody(body);
}

}  // namespace eng
