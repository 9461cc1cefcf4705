#pragma once

#include "engine/core/Math.h"

#include "src/core/BoundEvent.h"
#include "src/core/EventChannel.h"

namespace Zandor {

class RectEventListener;
using BoundRectEvent = BoundEvent<engine::Rect>;

// A channel carrying a rectangle (x, y, width, height) from its dispatchers to the active RectEventListeners.
class RectEvent final : public EventChannel<RectEventListener, engine::Rect> {};

// Invokes Response with the value whenever its Event is raised while it is active.
class RectEventListener final
    : public EventChannelListener<RectEventListener, RectEvent, BoundRectEvent, engine::Rect> {};

}  // namespace Zandor
