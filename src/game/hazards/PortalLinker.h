#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "src/game/framework/GameItem.h"

namespace BoltfallGame {

class Character;
class PortalItem;

// Links two portals. A character entering A is teleported to B and recorded in APortalHit; its
// arrival at B (the trigger contact the teleport itself causes) only removes that record, so it
// does not bounce straight back. Entering B again later sends it to A. Records are kept per
// character, so several characters use one pair independently.
class PortalLinker : public GameItem {
  public:
    engine::Ref<PortalItem> portalA;
    engine::Ref<PortalItem> portalB;

    template <class V>
    void Reflect(V& v) {
        v("portalA", portalA);
        v("portalB", portalB);
    }

    void BeginGame() override;

    void StartTransportCharacter(Character* character, PortalItem* portal);
    // Whether `character` has just come out of `portal` after entering the other one.
    bool IsCharacterTransportFromOtherSide(Character* character, const PortalItem* portal) const;
    void RemoveTransportCharacter(Character* character, const PortalItem* portal);

  private:
    using Hits = std::vector<engine::Ref<Character>>;
    // The record of characters that entered through the portal opposite to `portal`.
    Hits& OppositeHits(const PortalItem* portal) { return portal == portalB.Get() ? APortalHit : BPortalHit; }
    const Hits& OppositeHits(const PortalItem* portal) const {
        return portal == portalB.Get() ? APortalHit : BPortalHit;
    }

    Hits APortalHit;
    Hits BPortalHit;
};

}  // namespace BoltfallGame
