/*
 * Connects the component to the Box2D joint that the world's Impl makes for it. Enabling lists the
 * component in Impl::joints and creates the joint; changing a body, an anchor or the collision
 * flag rebuilds it, while the distance setters adjust a live joint in place. With no Impl in the
 * record or no live joint, setters just store their values.
 */
#include "engine/physics/DistanceJoint2D.h"

#include <algorithm>

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(DistanceJoint2D, "DistanceJoint2D");

DistanceJoint2D::DistanceJoint2D() : rec_(std::make_unique<physics_detail::JointRec>()) {}
DistanceJoint2D::~DistanceJoint2D() = default;

void DistanceJoint2D::OnEnable() {
    physics_detail::Impl& m = Physics2D::Of(world()).impl();
    rec_->impl = &m;
    // The search keeps the component listed once, even when it is enabled while still in the list.
    if (std::find(m.joints.begin(), m.joints.end(), this) == m.joints.end()) m.joints.push_back(this);
    m.CreateJoint(*this);
}

void DistanceJoint2D::OnDisable() {
    physics_detail::Impl* m = rec_->impl;
    if (!m) return;
    m->DestroyJoint(*this);
    std::erase(m->joints, this);
}

void DistanceJoint2D::Rebuild() {
    physics_detail::Impl* m = rec_->impl;
    if (!m || !isActiveAndEnabled()) return;
    m->DestroyJoint(*this);
    m->CreateJoint(*this);
}

Rigidbody2D* DistanceJoint2D::attachedRigidbody() const {
    return GetComponent<Rigidbody2D>();
}

bool DistanceJoint2D::IsJoined() const {
    return rec_->joint != nullptr;
}

void DistanceJoint2D::SetConnectedBody(Rigidbody2D* body) {
    connectedBody_ = body;
    Rebuild();
}

void DistanceJoint2D::SetAnchor(const Vec2& a) {
    anchor_ = a;
    Rebuild();
}

void DistanceJoint2D::SetConnectedAnchor(const Vec2& a) {
    connectedAnchor_ = a;
    Rebuild();
}

void DistanceJoint2D::SetEnableCollision(bool on) {
    enableCollision_ = on;
    Rebuild();
}

void DistanceJoint2D::SetDistance(float d) {
    distance_ = std::max(d, 0.f);
    if (!rec_->joint) return;
    auto* j = static_cast<b2DistanceJoint*>(rec_->joint);
    const float len = std::max(distance_, b2_linearSlop);
    // Box2D never lets the maximum fall below the minimum, so the minimum drops first. Shortening
    // a rod from 5 to 2 would otherwise leave the maximum at 5.
    j->SetMinLength(0.f);
    j->SetMaxLength(len);
    j->SetLength(len);
    j->SetMinLength(maxDistanceOnly_ ? 0.f : len);
    // New limits do not wake sleeping bodies, which would stay at the old distance.
    j->GetBodyA()->SetAwake(true);
    j->GetBodyB()->SetAwake(true);
}

void DistanceJoint2D::SetMaxDistanceOnly(bool on) {
    maxDistanceOnly_ = on;
    SetDistance(distance_);
}

}  // namespace engine
