#pragma once

#include "engine/core/Reflect.h"

namespace engine {

// How a 2D body takes part in the simulation.
//   Dynamic: moved by the solver (gravity, forces, contacts).
//   Kinematic: infinite mass, no gravity; moves only by its velocity or MovePosition requests.
//   Static: never moves by itself; moving its transform teleports it.
enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
ENGINE_ENUM_NAMES(RigidbodyType2D, {"Dynamic", RigidbodyType2D::Dynamic},
                  {"Kinematic", RigidbodyType2D::Kinematic}, {"Static", RigidbodyType2D::Static})

// Force: applied over the next step (newtons). Impulse: an instant change of momentum (N·s).
enum class ForceMode2D { Force = 0, Impulse = 1 };
ENGINE_ENUM_NAMES(ForceMode2D, {"Force", ForceMode2D::Force}, {"Impulse", ForceMode2D::Impulse})

}  // namespace engine
