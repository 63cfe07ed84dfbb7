/*
 * Converts points, angles and scales between an entity's own space and the world by recursing
 * through its parents. Only local values are stored, so moving a parent moves its descendants
 * without updating them. SetParent changes both sides of the parent link and then refreshes the
 * owner's active state.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Entity.h"

namespace eng {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

Vec3 Rotate(Vec3 v, float degrees) {
    if (degrees == 0) return v;
    const float r = degrees * kDegToRad, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

Vec3 Transform::TransformPoint(Vec3 local) const {
    // Scale, then rotate, then move: at position (10, 0) with scale 2 and z 90, local (1, 0)
    // becomes (2, 0), (0, 2), then (10, 2).
    Vec3 p = localPosition_ + Rotate(Vec3::Scale(localScale_, local), localEuler_.z);
    return parent_ ? parent_->transform().TransformPoint(p) : p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    // Undoes TransformPoint in reverse order, outermost ancestor first.
    Vec3 p = parent_ ? parent_->transform().InverseTransformPoint(world) : world;
    p = Rotate(p - localPosition_, -localEuler_.z);
    // An axis with zero scale cannot be inverted; it yields 0 instead of dividing by zero.
    auto inv = [](float s) { return s != 0 ? 1.0f / s : 0.0f; };
    return {p.x * inv(localScale_.x), p.y * inv(localScale_.y), p.z * inv(localScale_.z)};
}

Vec3 Transform::ParentedPosition() const { return parent_->transform().TransformPoint(localPosition_); }

void Transform::SetParentedPosition(Vec3 p) { localPosition_ = parent_->transform().InverseTransformPoint(p); }

Vec3 Transform::EulerAngles() const {
    return parent_ ? parent_->transform().EulerAngles() + localEuler_ : localEuler_;
}

void Transform::SetEulerAngles(Vec3 degrees) {
    localEuler_ = parent_ ? degrees - parent_->transform().EulerAngles() : degrees;
}

Vec3 Transform::LossyScale() const {
    return parent_ ? Vec3::Scale(parent_->transform().LossyScale(), localScale_) : localScale_;
}

Entity* Transform::Child(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

bool Transform::IsChildOf(const Entity& other) const {
    // Starts at the owner, so SetParent also refuses to put an entity under itself.
    for (const Entity* e = &owner_; e; e = e->transform().Parent())
        if (e == &other) return true;
    return false;
}

void Transform::SetParent(Entity* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->transform().IsChildOf(owner_)) return;  // no cycles
    // Both are computed through parent_, so they must be read before it changes.
    const Vec3 worldPos = Position();
    const Vec3 worldEuler = EulerAngles();
    if (parent_) {
        auto& siblings = parent_->transform().children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &owner_), siblings.end());
    }
    parent_ = parent;
    if (parent_) parent_->transform().children_.push_back(&owner_);
    if (worldPositionStays) {
        // Local scale is left alone, so world size can change under a scaled parent.
        SetPosition(worldPos);
        SetEulerAngles(worldEuler);
    }
    owner_.UpdateActiveInHierarchy(parent_ ? parent_->ActiveInHierarchy() : true);
}

}  // namespace eng
