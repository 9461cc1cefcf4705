#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class GameObject;

// One point of a touching manifold, in world space, seen from the receiver of the callback.
struct ContactPoint2D {
    Vec2 point{0, 0};
    Vec2 normal{0, 0};     // unit; points from the other collider towards the receiver's collider
    float separation = 0;  // negative when the shapes overlap
};

// A collision callback's record, seen from the component that receives it.
//   collider / rigidbody / gameObject: the other side (rigidbody null for a collider without body);
//   otherCollider / otherRigidbody: the receiver's own side;
//   relativeVelocity: velocity of the other body minus the receiver's body (at the start of the
//     touching step for enter, after the step for stay and exit);
//   contacts: empty on exit and for trigger-free overlaps that found no manifold.
// Pointers are valid for the duration of the callback; keep a Ref<> to hold on to them.
struct Collision2D {
    Collider2D* collider = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    GameObject* gameObject = nullptr;
    Collider2D* otherCollider = nullptr;
    Rigidbody2D* otherRigidbody = nullptr;
    Vec2 relativeVelocity{0, 0};
    std::vector<ContactPoint2D> contacts;

    int contactCount() const { return static_cast<int>(contacts.size()); }
};

}  // namespace engine
