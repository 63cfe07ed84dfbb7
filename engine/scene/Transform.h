#pragma once
// Position, rotation and scale of an entity relative to its parent.
// The street is 2D with depth: rotation composes about z only; x and y
// Euler angles are kept for content and drawing. A negative x scale mirrors
// the entity and its children (fighters face left that way).

#include <vector>

#include "engine/core/Vec.h"

namespace eng {

class Entity;

class Transform {
public:
    explicit Transform(Entity& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Entity& entity() const { return owner_; }

    // World space (world units, degrees)
    Vec3 Position() const { return parent_ ? ParentedPosition() : localPosition_; }
    void SetPosition(Vec3 p) {
        if (parent_)
            SetParentedPosition(p);
        else
            localPosition_ = p;
    }
    Vec3 EulerAngles() const;
    void SetEulerAngles(Vec3 degrees);
    /// Product of the scales up the hierarchy.
    Vec3 LossyScale() const;

    // Relative to the parent
    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) { localPosition_ = p; }
    Vec3 LocalEulerAngles() const { return localEuler_; }
    void SetLocalEulerAngles(Vec3 degrees) { localEuler_ = degrees; }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) { localScale_ = s; }

    /// A point given relative to this transform, in world space.
    Vec3 TransformPoint(Vec3 local) const;
    /// A world-space point, relative to this transform.
    Vec3 InverseTransformPoint(Vec3 world) const;

    // Hierarchy. Children keep their order: content addresses them by index.
    Entity* Parent() const { return parent_; }
    /// Re-parents; with `worldPositionStays` the world position and z rotation are kept.
    void SetParent(Entity* parent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(children_.size()); }
    /// The child at `index`, or nullptr when out of range.
    Entity* Child(int index) const;
    const std::vector<Entity*>& Children() const { return children_; }
    /// Whether `other` is this entity or one of its ancestors.
    bool IsChildOf(const Entity& other) const;

private:
    friend class World;
    Vec3 ParentedPosition() const;
    void SetParentedPosition(Vec3 p);

    // What moves read and write every frame first, then the rest.
    Entity* parent_ = nullptr;
    Vec3 localPosition_{};
    Vec3 localEuler_{};
    Vec3 localScale_{1, 1, 1};
    Entity& owner_;
    std::vector<Entity*> children_;
};

}  // namespace eng
