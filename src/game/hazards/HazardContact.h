#pragma once

#include "engine/core/GameObject.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "src/game/framework/LevelController.h"

namespace BoltfallGame {

class Character;

// The component T on the other side of a collision: on the other body's object (a figure's parts
// carry no items of their own), else on the other collider's own object.
template <class T>
T* OnOtherSide(const engine::Collision2D& collision) {
    if (collision.rigidbody)
        if (T* t = collision.rigidbody->gameObject().GetComponent<T>()) return t;
    return collision.gameObject ? collision.gameObject->GetComponent<T>() : nullptr;
}

// A blade or spike strike: a live character on the other side of the collision dies with a heavy
// rumble and a hit effect at its effect point. Returns the victim, or nullptr when there was none
// (no character, or one already dead).
Character* StrikeLiveCharacter(LevelController& game, const engine::Collision2D& collision);

}  // namespace BoltfallGame
