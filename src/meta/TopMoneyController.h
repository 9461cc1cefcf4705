#pragma once

#include "engine/core/Component.h"

namespace BoltfallGame {

// Marks the coin counter at the top of the interface (where flying coins land); it has no
// behaviour of its own.
class TopMoneyController : public engine::Component {
  public:
    template <class V>
    void Reflect(V&) {}
};

}  // namespace BoltfallGame
