#pragma once

#include "engine/core/Component.h"

namespace BaseGame {

// Non-generic root of every level item, so that code can recognise items without knowing the
// controller type they are built for.
class BaseGameItem : public engine::Component {};

}  // namespace BaseGame
