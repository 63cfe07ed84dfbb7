#pragma once
// A 2D rigid body on its entity, simulated by the World's PhysicsWorld.
// The body has no shape: fighters pass through each other, and a body's mass
// is set here rather than derived from fixtures (mass 1 unless content says
// otherwise). The transform follows the body after each fixed step; moving
// the entity by code teleports the body there before the next step.
//
// Lifetime: the Box2D body is made on Awake, enabled and disabled with the
// behaviour and its entity, and destroyed with the entity.
//
// Scene fields: "gravityScale", "mass", "drag", "angularDrag", "freezeX",
// "freezeY", "freezeRotation", "kinematic".

#include <cstdint>

#include "engine/core/Vec.h"
#include "engine/scene/Behaviour.h"

class b2Body;

namespace eng {

class PhysicsWorld;

/// How AddForce changes the velocity.
enum class ForceMode : uint8_t {
    Force,    ///< acts over the next fixed step: velocity change = force / mass * fixed delta
    Impulse,  ///< acts at once: velocity change = impulse / mass
};

/// Axes a body may not move along; combine with |.
enum class Constraints : uint8_t {
    None = 0,  ///< free movement and rotation
    FreezeX = 1 << 0,
    FreezeY = 1 << 1,
    FreezeRotation = 1 << 2,
    FreezePosition = FreezeX | FreezeY,
    FreezeAll = FreezeX | FreezeY | FreezeRotation,
};
constexpr Constraints operator|(Constraints a, Constraints b) {
    return static_cast<Constraints>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr Constraints operator&(Constraints a, Constraints b) {
    return static_cast<Constraints>(static_cast<uint8_t>(a) & static_cast<uint8_t>(b));
}
/// Whether `set` holds every flag of `flags`.
constexpr bool HasAll(Constraints set, Constraints flags) { return (set & flags) == flags; }

class Body2D final : public Behaviour {
public:
    Body2D();
    ~Body2D() override;

    // Settings
    /// Multiplies world gravity for this body (1 = normal, 0 = floats).
    float GravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    /// Kilograms. Values not above 0 count as 1.
    float Mass() const { return mass_; }
    void SetMass(float kg);
    /// Linear damping, per second (0 = none).
    float Drag() const { return drag_; }
    void SetDrag(float perSecond);
    /// Angular damping, per second.
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float perSecond);
    /// A kinematic body moves only by its velocity: no gravity, no forces.
    bool Kinematic() const { return kinematic_; }
    void SetKinematic(bool kinematic);

    // Constraints: a frozen axis does not move at all; its velocity reads 0.
    Constraints GetConstraints() const;
    void SetConstraints(Constraints constraints);

    // Motion
    /// World units per second. Box2D moves a body at most 2 units per step,
    /// so speeds above 100 units/s are cut back to that within the step.
    Vec2 Velocity() const;
    void SetVelocity(Vec2 velocity);
    /// Degrees per second, counter-clockwise.
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    /// Adds a force (newtons, acting over the next fixed step) or an impulse
    /// (newton-seconds, at once). Ignored while the body is not simulated
    /// (disabled, or on an entity not yet woken) and on kinematic bodies.
    void AddForce(Vec2 force, ForceMode mode = ForceMode::Force);
    /// Moves the entity and its body to `position` (world units) at once; z and velocity are kept.
    void SetPosition(Vec2 position);
    /// Whether the body takes part in the physics step now.
    bool Simulated() const;

    // Lifecycle
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Fields(FieldTable& t) override;

private:
    friend class PhysicsWorld;

    void CreateNativeBody();
    void ReleaseNativeBody();
    void ApplyMass();
    void ZeroFrozenVelocity();
    /// Puts the body where the transform is and remembers both.
    void TeleportToTransform();
    /// Remembers what the transform reads now, to notice moves made by code.
    void RememberTransform();

    // Called by PhysicsWorld around each step, for enabled bodies only.
    void BeforeStep();
    void AfterStep();

    // Settings, also the scene fields
    float gravityScale_ = 1;
    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0;
    bool freezeX_ = false;
    bool freezeY_ = false;
    bool freezeRotation_ = false;
    bool kinematic_ = false;

    // Velocity kept while there is no Box2D body
    Vec2 velocity_{};
    float angularVelocity_ = 0;  ///< radians per second

    b2Body* body_ = nullptr;
    PhysicsWorld* physics_ = nullptr;  ///< the world that owns body_

    // Transform readings after the last sync, and the body state they came from
    Vec2 syncedPosition_{};
    float syncedAngle_ = 0;  ///< degrees
    Vec2 bodyPosition_{};
    float bodyAngle_ = 0;    ///< radians
    Vec2 heldPosition_{};    ///< the body's position when the step began, for frozen axes
};

}  // namespace eng
