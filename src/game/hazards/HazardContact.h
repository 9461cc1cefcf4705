#pragma once

#include "engine/core/GameObject.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace BoltfallGame {

// The component T on the other side of a collision: on the other body's object (a figure's parts
// carry no items of their own), else on the other collider's own object.
template <class T>
T* OnOtherSide(const engine::Collision2D& collision) {
    if (collision.rigidbody)
        if (T* t = collision.rigidbody->gameObject().GetComponent<T>()) return t;
    return collision.gameObject ? collision.gameObject->GetComponent<T>() : nullptr;
}

}  // namespace BoltfallGame
