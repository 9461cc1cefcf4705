/*
 * Keeps a component's body settings and mirrors them to a Box2D body while one exists. Enabling
 * creates the body through the world's Impl, then applies mass, rehomes colliders and refreshes
 * joints; disabling destroys it. Setters store their value and pass it on to a live body, so they
 * may be called at any time. Readers prefer the live body and fall back to stored values or the
 * transform. Angles are degrees outside and radians in Box2D.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/core/FieldIO.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace engine {

using physics_detail::BodyRec;
using physics_detail::FromB2;

ENGINE_REGISTER_COMPONENT(Rigidbody2D, "Rigidbody2D");

namespace {
b2BodyType BodyTypeOf(RigidbodyType2D t) {
    return t == RigidbodyType2D::Kinematic ? b2_kinematicBody
           : t == RigidbodyType2D::Static  ? b2_staticBody
                                           : b2_dynamicBody;
}
}  // namespace

Rigidbody2D::Rigidbody2D() : rec_(std::make_unique<BodyRec>()) {
    // The back pointer lets code that holds just the record reach its component.
    rec_->rigidbody = this;
}

Rigidbody2D::~Rigidbody2D() = default;

void Rigidbody2D::OnEnable() {
    physics_detail::Impl& m = Physics2D::Of(world()).impl();
    // The body comes first, because the mass, collider and joint steps after it build on it.
    m.CreateBody(*this);
    m.ApplyMass(*rec_);
    m.RehomeColliders(gameObject());
    m.RefreshJoints();
}

void Rigidbody2D::OnDisable() {
    if (rec_->impl) rec_->impl->DestroyBody(*this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (type == bodyType_) return;
    bodyType_ = type;
    if (!rec_->body) return;
    ++rec_->impl->epoch;  // Box2D drops the body's contacts
    rec_->body->SetType(BodyTypeOf(type));
    // Box2D's SetType recomputes mass from the fixtures, so the component's own mass settings are
    // applied again afterwards.
    rec_->impl->ApplyMass(*rec_);
    rec_->body->SetAwake(true);
}

void Rigidbody2D::SetSimulated(bool simulated) {
    simulated_ = simulated;
    if (!rec_->body) return;
    // Disabling a body makes Box2D destroy its contacts, so the epoch moves on as it does in
    // SetBodyType.
    ++rec_->impl->epoch;
    rec_->body->SetEnabled(simulated);
}

void Rigidbody2D::SetUseFullKinematicContacts(bool on) {
    useFullKinematicContacts_ = on;
}

float Rigidbody2D::mass() const {
    // Box2D reports a mass of 0 for static and kinematic bodies, so those return the configured
    // value instead.
    if (rec_->body && rec_->body->GetType() == b2_dynamicBody) return rec_->body->GetMass();
    return mass_;
}

void Rigidbody2D::SetMass(float mass) {
    mass_ = mass;
    if (rec_->impl) rec_->impl->ApplyMass(*rec_);
}

void Rigidbody2D::SetUseAutoMass(bool on) {
    useAutoMass_ = on;
    if (rec_->impl) rec_->impl->ApplyMass(*rec_);
}

void Rigidbody2D::SetGravityScale(float scale) {
    gravityScale_ = scale;
    if (rec_->body) {
        rec_->body->SetGravityScale(scale);
        // Box2D does not wake a body when its scale changes, so a sleeping one would hang where it
        // is.
        rec_->body->SetAwake(true);
    }
}

void Rigidbody2D::SetLinearDamping(float damping) {
    linearDamping_ = damping;
    if (rec_->body) rec_->body->SetLinearDamping(damping);
}

void Rigidbody2D::SetAngularDamping(float damping) {
    angularDamping_ = damping;
    if (rec_->body) rec_->body->SetAngularDamping(damping);
}

void Rigidbody2D::SetFixedRotation(bool fixed) {
    fixedRotation_ = fixed;
    if (rec_->body) {
        rec_->body->SetFixedRotation(fixed);
        // SetFixedRotation makes Box2D recompute the mass data from the fixtures, which would
        // otherwise replace the configured mass.
        rec_->impl->ApplyMass(*rec_);
    }
}

Vec2 Rigidbody2D::velocity() const {
    // Without a body, this returns what SetVelocity last stored in the pending field.
    return rec_->body ? FromB2(rec_->body->GetLinearVelocity()) : pendingVelocity_;
}

void Rigidbody2D::SetVelocity(const Vec2& v) {
    if (rec_->body)
        rec_->body->SetLinearVelocity(physics_detail::ToB2(v));
    else
        pendingVelocity_ = v;
}

float Rigidbody2D::angularVelocity() const {
    return rec_->body ? glm::degrees(rec_->body->GetAngularVelocity()) : pendingAngularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (rec_->body)
        rec_->body->SetAngularVelocity(glm::radians(degreesPerSecond));
    else
        pendingAngularVelocity_ = degreesPerSecond;
}

Vec2 Rigidbody2D::position() const {
    // The body's pose wins over the transform, so a transform just moved by game code shows up
    // here after it has been pushed.
    if (rec_->body) return FromB2(rec_->body->GetPosition());
    const Vec3 p = transform().position();
    return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
    if (rec_->body) return glm::degrees(rec_->body->GetAngle());
    return glm::degrees(physics_detail::AngleZ(transform().rotation()));
}

Vec2 Rigidbody2D::worldCenterOfMass() const {
    return rec_->body ? FromB2(rec_->body->GetWorldCenter()) : position();
}

void Rigidbody2D::AddForce(const Vec2& force, ForceMode2D mode) {
    // Without a body the force is dropped, not kept for later.
    if (!rec_->body) return;
    // An impulse changes velocity at once: 6 on a mass of 2 adds 3 units per second. A force acts
    // over the next step. Passing true wakes a sleeping body.
    if (mode == ForceMode2D::Impulse)
        rec_->body->ApplyLinearImpulseToCenter(physics_detail::ToB2(force), true);
    else
        rec_->body->ApplyForceToCenter(physics_detail::ToB2(force), true);
}

void Rigidbody2D::AddForceAtPosition(const Vec2& force, const Vec2& worldPoint, ForceMode2D mode) {
    if (!rec_->body) return;
    // A point away from the centre of mass also adds spin: an impulse of (0, 5) applied 1 unit to
    // its right gives an angular impulse of 5.
    if (mode == ForceMode2D::Impulse)
        rec_->body->ApplyLinearImpulse(physics_detail::ToB2(force), physics_detail::ToB2(worldPoint), true);
    else
        rec_->body->ApplyForce(physics_detail::ToB2(force), physics_detail::ToB2(worldPoint), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!rec_->body) return;
    if (mode == ForceMode2D::Impulse)
        rec_->body->ApplyAngularImpulse(torque, true);
    else
        rec_->body->ApplyTorque(torque, true);
}

void Rigidbody2D::MovePosition(const Vec2& target) {
    // Only records the request; the body does not move here, and a second call before it is used
    // replaces the target.
    rec_->moveRequested = true;
    rec_->moveTarget = physics_detail::ToB2(target);
}

void Rigidbody2D::MoveRotation(float degrees) {
    rec_->rotateRequested = true;
    // Stored in radians to match the body's angle, so 90 degrees becomes about 1.5708.
    rec_->rotateTarget = glm::radians(degrees);
}

bool Rigidbody2D::IsAwake() const {
    return rec_->body && rec_->body->IsAwake();
}

void Rigidbody2D::WakeUp() {
    if (rec_->body) rec_->body->SetAwake(true);
}

}  // namespace engine
