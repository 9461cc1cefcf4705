#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

namespace BoltfallGame {

// On the root of every pin head model of the shop: the arrow node that turns towards the pull
// direction and the renderer that shows the pin's state colour. Either may be missing; the pin then
// skips what needs it.
class PinHead : public engine::Component {
  public:
    engine::Ref<engine::Transform> Arrow;
    engine::Ref<engine::Renderer> arrowSprite;

    template <class V>
    void Reflect(V& v) {
        v("Arrow", Arrow);
        v("arrowSprite", arrowSprite);
    }
};

}  // namespace BoltfallGame
