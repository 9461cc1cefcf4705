/*
 * Keeps a collider's settings and its Box2D fixtures in step through the record in rec_. Enabling
 * binds the collider to its world's physics; disabling unbinds it and then ends its contact pairs.
 * Trigger flag, friction, bounciness and density are written to existing fixtures directly, while
 * a new offset or subclass dimension goes through ShapeChanged, which rebuilds them.
 */
#include "engine/physics/Collider2D.h"

#include "engine/physics/Physics2D.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace engine {

using physics_detail::ColliderRec;

Collider2D::Collider2D() : rec_(std::make_unique<ColliderRec>()) {
    rec_->collider = this;
}

// Defined here because the unique_ptr needs the complete ColliderRec type to delete it.
Collider2D::~Collider2D() = default;

void Collider2D::OnEnable() {
    physics_detail::Impl& m = Physics2D::Of(world()).impl();
    rec_->active = true;
    m.Bind(*this);
}

void Collider2D::OnDisable() {
    rec_->active = false;
    ++rec_->generation;
    physics_detail::Impl* m = rec_->impl;
    if (!m) return;
    m->Unbind(*this);
    m->EndPairsOf(*this);
}

void Collider2D::ShapeChanged() {
    // Before the collider is enabled and bound there is nothing to rebuild; the new value simply
    // stays in its field.
    if (rec_->active && rec_->impl && rec_->owner) rec_->impl->BuildFixtures(*this);
}

void Collider2D::SetIsTrigger(bool trigger) {
    isTrigger_ = trigger;
    for (b2Fixture* f : rec_->fixtures)
        f->SetSensor(trigger);
}

void Collider2D::SetOffset(const Vec2& offset) {
    offset_ = offset;
    ShapeChanged();
}

void Collider2D::SetFriction(float friction) {
    friction_ = friction;
    for (b2Fixture* f : rec_->fixtures)
        f->SetFriction(friction);
}

void Collider2D::SetBounciness(float bounciness) {
    bounciness_ = bounciness;
    for (b2Fixture* f : rec_->fixtures)
        f->SetRestitution(bounciness);
}

void Collider2D::SetDensity(float density) {
    density_ = density;
    for (b2Fixture* f : rec_->fixtures)
        f->SetDensity(density);
    // Box2D does not update a body's mass when a fixture's density changes, so it is applied
    // again.
    if (rec_->owner && rec_->impl) rec_->impl->ApplyMass(*rec_->owner);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    return rec_->owner ? rec_->owner->rigidbody : nullptr;
}

bool Collider2D::IsInSimulation() const {
    return !rec_->fixtures.empty() && rec_->owner && rec_->owner->body && rec_->owner->body->IsEnabled();
}

bool Collider2D::OverlapPoint(const Vec2& worldPoint) const {
    if (!IsInSimulation()) return false;
    for (b2Fixture* f : rec_->fixtures)
        if (f->TestPoint(physics_detail::ToB2(worldPoint))) return true;
    return false;
}

}  // namespace engine
