/*
 * Ties an entity's transform to a Box2D body that has no fixtures. Around each physics step
 * BeforeStep carries moves made by code to the body and AfterStep writes the body's motion back;
 * the synced and body fields hold the last agreed state, so a move on either side can be noticed.
 * Settings and velocities live in members too, so they can be set while there is no body and are
 * handed over when CreateNativeBody makes one. Frozen axes are enforced here by clearing velocity
 * and restoring position.
 */
#include "engine/physics/Body2D.h"

#include <box2d/box2d.h>

#include "engine/content/ComponentRegistry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Entity.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/World.h"

namespace eng {

BRAWL_COMPONENT(Body2D);

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979f;
// Bodies have no shape to derive inertia from; treat each as a unit disc.
constexpr float kInertiaPerKg = 0.5f;
}  // namespace

Body2D::Body2D() = default;

// OnDestroy may have released the body already; the cleared pointers make a second release do
// nothing.
Body2D::~Body2D() { ReleaseNativeBody(); }

// --- lifecycle ----------------------------------------------------------------

void Body2D::Awake() { CreateNativeBody(); }

void Body2D::OnEnable() {
    if (!body_) CreateNativeBody();
    if (!body_) return;
    body_->SetEnabled(true);
    // The entity may have been moved while the body was off.
    TeleportToTransform();
}

void Body2D::OnDisable() {
    if (body_) body_->SetEnabled(false);
}

void Body2D::OnDestroy() { ReleaseNativeBody(); }

void Body2D::Fields(FieldTable& t) {
    t.Add("gravityScale", gravityScale_);
    t.Within(-100, 100);
    t.Add("mass", mass_);
    t.Within(0.001, 1e6);  // forces are divided by it
    t.Add("drag", drag_);
    t.Within(0, 1000);
    t.Add("angularDrag", angularDrag_);
    t.Within(0, 1000);
    t.Add("freezeX", freezeX_);
    t.Add("freezeY", freezeY_);
    t.Add("freezeRotation", freezeRotation_);
    t.Add("kinematic", kinematic_);
}

void Body2D::CreateNativeBody() {
    // Both Awake and OnEnable come here; the second call must not make another body.
    if (body_) return;
    const Transform& t = transform();
    const Vec2 p = t.Position().xy();
    const float angle = t.EulerAngles().z;

    b2BodyDef def;
    def.type = kinematic_ ? b2_kinematicBody : b2_dynamicBody;
    def.position.Set(p.x, p.y);
    def.angle = angle * kDegToRad;
    def.linearVelocity.Set(velocity_.x, velocity_.y);
    def.angularVelocity = freezeRotation_ ? 0.0f : angularVelocity_;
    def.linearDamping = drag_;
    def.angularDamping = angularDrag_;
    def.gravityScale = gravityScale_;
    def.fixedRotation = freezeRotation_;
    // A sleeping body ignores later gravity-scale changes; bodies are few, keep them awake.
    def.allowSleep = false;
    def.enabled = false;  // OnEnable turns it on; a disabled behaviour wakes without it

    physics_ = &world().Physics();
    body_ = physics_->CreateBody(*this, def);
    // Without fixtures Box2D leaves a dynamic body at mass 0, which never moves.
    ApplyMass();
    ZeroFrozenVelocity();
    syncedPosition_ = p;
    syncedAngle_ = angle;
    bodyPosition_ = p;
    // Read back instead of computed, since AfterStep compares it exactly with what GetAngle
    // returns.
    bodyAngle_ = body_->GetAngle();
}

void Body2D::ReleaseNativeBody() {
    // Saves the motion, so Velocity keeps its reading and a body made later starts with it.
    if (body_) {
        const b2Vec2 v = body_->GetLinearVelocity();
        velocity_ = {v.x, v.y};
        angularVelocity_ = body_->GetAngularVelocity();
    }
    if (physics_) physics_->DestroyBody(*this, body_);
    body_ = nullptr;
    physics_ = nullptr;
}

void Body2D::ApplyMass() {
    // The negated test catches NaN as well as 0 and negative masses.
    if (!(mass_ > 0)) mass_ = 1;
    // A kinematic body has no use for the mass; mass_ is kept and applied when SetKinematic makes
    // it dynamic again.
    if (!body_ || kinematic_) return;
    b2MassData data;
    data.mass = mass_;
    data.center.SetZero();
    // A disc of radius 1 has inertia m / 2, so 80 kg gives 40.
    data.I = mass_ * kInertiaPerKg;
    body_->SetMassData(&data);
}

// --- settings -----------------------------------------------------------------

void Body2D::SetGravityScale(float scale) {
    gravityScale_ = scale;
    if (body_) body_->SetGravityScale(scale);
}

void Body2D::SetMass(float kg) {
    mass_ = kg;
    ApplyMass();
}

void Body2D::SetDrag(float perSecond) {
    drag_ = perSecond;
    if (body_) body_->SetLinearDamping(perSecond);
}

void Body2D::SetAngularDrag(float perSecond) {
    angularDrag_ = perSecond;
    if (body_) body_->SetAngularDamping(perSecond);
}

void Body2D::SetKinematic(bool kinematic) {
    kinematic_ = kinematic;
    if (!body_) return;
    body_->SetType(kinematic ? b2_kinematicBody : b2_dynamicBody);
    ApplyMass();  // SetType recomputes the mass from fixtures, of which there are none
}

Constraints Body2D::GetConstraints() const {
    Constraints c = Constraints::None;
    if (freezeX_) c = c | Constraints::FreezeX;
    if (freezeY_) c = c | Constraints::FreezeY;
    if (freezeRotation_) c = c | Constraints::FreezeRotation;
    return c;
}

void Body2D::SetConstraints(Constraints constraints) {
    freezeX_ = HasAll(constraints, Constraints::FreezeX);
    freezeY_ = HasAll(constraints, Constraints::FreezeY);
    freezeRotation_ = HasAll(constraints, Constraints::FreezeRotation);
    // Skipped when the lock is unchanged, which spares the body a mass reset.
    if (body_ && body_->IsFixedRotation() != freezeRotation_) {
        body_->SetFixedRotation(freezeRotation_);
        ApplyMass();  // SetFixedRotation recomputes the mass as well
    }
    ZeroFrozenVelocity();
}

// --- motion -------------------------------------------------------------------

Vec2 Body2D::Velocity() const {
    if (!body_) return velocity_;
    const b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Body2D::SetVelocity(Vec2 velocity) {
    velocity_ = velocity;
    if (body_) body_->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
    ZeroFrozenVelocity();
}

float Body2D::AngularVelocity() const {
    return (body_ ? body_->GetAngularVelocity() : angularVelocity_) * kRadToDeg;
}

void Body2D::SetAngularVelocity(float degreesPerSecond) {
    // Radians are kept inside and degrees shown outside: 180 becomes about 3.14.
    angularVelocity_ = freezeRotation_ ? 0.0f : degreesPerSecond * kDegToRad;
    if (body_) body_->SetAngularVelocity(angularVelocity_);
}

void Body2D::AddForce(Vec2 force, ForceMode mode) {
    if (!Simulated() || kinematic_) return;
    const b2Vec2 f(force.x, force.y);
    if (mode == ForceMode::Impulse) {
        body_->ApplyLinearImpulseToCenter(f, true);
        // An impulse changes the velocity at once, so a frozen axis must be cleared at once. A
        // force acts within the step, and AfterStep removes what it did to a frozen axis.
        ZeroFrozenVelocity();
    } else {
        // Box2D keeps the force for the next step and clears it after.
        body_->ApplyForceToCenter(f, true);
    }
}

void Body2D::SetPosition(Vec2 position) {
    Transform& t = transform();
    // The transform goes first, because TeleportToTransform reads the new position from it.
    t.SetPosition(Vec3(position, t.Position().z));
    if (body_) TeleportToTransform();
}

bool Body2D::Simulated() const { return body_ && body_->IsEnabled(); }

void Body2D::ZeroFrozenVelocity() {
    // Clears the stored velocity and the live one, so a frozen axis reads 0 with or without a
    // body.
    if (freezeX_) velocity_.x = 0;
    if (freezeY_) velocity_.y = 0;
    if (freezeRotation_) angularVelocity_ = 0;
    if (!body_) return;
    if (freezeX_ || freezeY_) {
        b2Vec2 v = body_->GetLinearVelocity();
        if (freezeX_) v.x = 0;
        if (freezeY_) v.y = 0;
        body_->SetLinearVelocity(v);
    }
    if (freezeRotation_) body_->SetAngularVelocity(0);
}

// --- keeping body and transform together ----------------------------------------

void Body2D::RememberTransform() {
    // Reads the transform back instead of keeping the values written: setting and getting may
    // round, and BeforeStep compares exactly, so a difference would pass for a move by code.
    const Transform& t = transform();
    syncedPosition_ = t.Position().xy();
    syncedAngle_ = t.EulerAngles().z;
}

void Body2D::TeleportToTransform() {
    RememberTransform();
    if (!body_) return;
    body_->SetTransform(b2Vec2(syncedPosition_.x, syncedPosition_.y), syncedAngle_ * kDegToRad);
    bodyPosition_ = syncedPosition_;
    bodyAngle_ = body_->GetAngle();
}

void Body2D::BeforeStep() {
    const Transform& t = transform();
    if (t.Position().xy() != syncedPosition_ || t.EulerAngles().z != syncedAngle_) TeleportToTransform();
    const b2Vec2 p = body_->GetPosition();
    // Taken after the teleport, so code can still move a body along a frozen axis: set x to 5 and
    // 5 is the value AfterStep restores.
    heldPosition_ = {p.x, p.y};
    ZeroFrozenVelocity();
}

void Body2D::AfterStep() {
    b2Vec2 p = body_->GetPosition();
    const float angle = body_->GetAngle();
    if (freezeX_ || freezeY_) {
        // Box2D has no per-axis lock: put the frozen coordinates back exactly.
        if (freezeX_) p.x = heldPosition_.x;
        if (freezeY_) p.y = heldPosition_.y;
        body_->SetTransform(p, angle);
        ZeroFrozenVelocity();
    }
    const Vec2 position{p.x, p.y};
    // Compares body readings with body readings; the transform's may differ by rounding.
    const bool moved = position != bodyPosition_;
    // Writing an unchanged angle back would round it through radians.
    const bool turned = !freezeRotation_ && angle != bodyAngle_;
    // At rest nothing is written, so the transform keeps its exact values.
    if (!moved && !turned) return;

    Transform& t = transform();
    if (moved) {
        const float localZ = t.LocalPosition().z;
        // Setting a world position may change the local z under a tilted parent, so the value
        // saved above is put back.
        t.SetPosition(Vec3(position, t.Position().z));
        Vec3 local = t.LocalPosition();
        local.z = localZ;  // depth belongs to the game, not to physics
        t.SetLocalPosition(local);
    }
    if (turned) {
        Vec3 euler = t.EulerAngles();
        euler.z = angle * kRadToDeg;
        t.SetEulerAngles(euler);
    }
    bodyPosition_ = position;
    bodyAngle_ = angle;
    // Must follow both writes, or the next BeforeStep would take the body's own motion for a move
    // by code and teleport.
    RememberTransform();
}

}  // namespace eng
