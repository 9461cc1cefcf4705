#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Rigidbody2D;
namespace physics_detail {
struct JointRec;
struct Impl;
}  // namespace physics_detail

// Keeps the body on this object at `distance` from a connected body, or from a fixed world point
// when there is none. `anchor` is in this body's local space; `connectedAnchor` in the connected
// body's local space, or a world point without one. With autoConfigureDistance the distance is
// measured when the joint comes into being. With maxDistanceOnly the bodies may come closer
// (a rope); otherwise the distance is held both ways (a rod). Disabling the component releases the
// bodies; enabling it again joins them at the configured distance.
class DistanceJoint2D final : public Component {
  public:
    DistanceJoint2D();
    ~DistanceJoint2D() override;

    Rigidbody2D* connectedBody() const { return connectedBody_.Get(); }
    void SetConnectedBody(Rigidbody2D* body);
    Vec2 anchor() const { return anchor_; }
    void SetAnchor(const Vec2& a);
    Vec2 connectedAnchor() const { return connectedAnchor_; }
    void SetConnectedAnchor(const Vec2& a);
    float distance() const { return distance_; }
    void SetDistance(float d);
    bool autoConfigureDistance() const { return autoConfigureDistance_; }
    void SetAutoConfigureDistance(bool on) { autoConfigureDistance_ = on; }
    bool maxDistanceOnly() const { return maxDistanceOnly_; }
    void SetMaxDistanceOnly(bool on);
    bool enableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool on);

    // The body on this object (nullptr when it has none).
    Rigidbody2D* attachedRigidbody() const;
    // True while the joint acts on its bodies.
    bool IsJoined() const;

    template <class V>
    void Reflect(V& v) {
        v("connectedBody", connectedBody_);
        v("anchor", anchor_);
        v("connectedAnchor", connectedAnchor_);
        v("distance", distance_);
        v("autoConfigureDistance", autoConfigureDistance_);
        v("maxDistanceOnly", maxDistanceOnly_);
        v("enableCollision", enableCollision_);
    }

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class Physics2D;
    friend struct physics_detail::Impl;

    // The physics world's record of this component (null while it is not simulated).
    physics_detail::JointRec* rec() const { return rec_.get(); }

    void Rebuild();

    Ref<Rigidbody2D> connectedBody_;
    Vec2 anchor_{0, 0};
    Vec2 connectedAnchor_{0, 0};
    float distance_ = 1.f;
    bool autoConfigureDistance_ = true;
    bool maxDistanceOnly_ = false;
    bool enableCollision_ = false;
    std::unique_ptr<physics_detail::JointRec> rec_;
};

}  // namespace engine
