#pragma once

#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleEffect.h"
#include "src/game/framework/GameItem.h"

namespace BoltfallGame {

class PortalLinker;

// One end of a portal pair. A character whose trigger contact begins here is handed to the pair's
// linker, which teleports it to the other end unless it has just arrived through the link.
class PortalItem : public GameItem {
  public:
    engine::Ref<engine::ParticleEffect> activeFX;

    template <class V>
    void Reflect(V& v) {
        v("activeFX", activeFX);
    }

    void SetLinker(PortalLinker* value);
    PortalLinker* GetLinker() const { return linker.Get(); }
    // Restarts the portal's effect (children included).
    void TriggerActiveFX();

    void OnTriggerEnter2D(engine::Collider2D& other) override;

  protected:
    void OnCreate() override;

  private:
    engine::Ref<PortalLinker> linker;
    int characterLayer = -1;
};

}  // namespace BoltfallGame
