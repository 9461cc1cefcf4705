/*
 * Moves characters between two portals and remembers who is on the way. BeginGame hands this
 * linker to both ends, which then call back on contact. The two hit lists are named after the
 * entrance, so an exit has to look in the list of the opposite portal.
 */
#include "src/game/hazards/PortalLinker.h"

#include <algorithm>

#include "engine/core/FieldIO.h"
#include "src/game/characters/Character.h"
#include "src/game/hazards/PortalItem.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(PortalLinker, "PortalLinker");

namespace {
bool Contains(const std::vector<engine::Ref<Character>>& list, const Character* c) {
    return std::any_of(list.begin(), list.end(),
                       [c](const engine::Ref<Character>& r) { return r.Get() == c; });
}
}  // namespace

void PortalLinker::BeginGame() {
    GameItem::BeginGame();
    if (portalA) portalA->SetLinker(this);
    if (portalB) portalB->SetLinker(this);
}

void PortalLinker::StartTransportCharacter(Character* character, PortalItem* portal) {
    if (!character || !portalA || !portalB) return;
    const bool fromA = portal == portalA.Get();
    Hits& hits = fromA ? APortalHit : BPortalHit;
    // The record must exist when the exit reports its contact, or the character would be sent
    // straight back. A character already listed is not added twice.
    if (!Contains(hits, character)) hits.emplace_back(character);
    PortalItem* exit = fromA ? portalB.Get() : portalA.Get();
    character->TransportTo(exit->transform().position());
    portalA->TriggerActiveFX();
    portalB->TriggerActiveFX();
}

bool PortalLinker::IsCharacterTransportFromOtherSide(Character* character, const PortalItem* portal) const {
    return Contains(OppositeHits(portal), character);
}

void PortalLinker::RemoveTransportCharacter(Character* character, const PortalItem* portal) {
    Hits& hits = OppositeHits(portal);
    // References whose character no longer exists are swept out in the same pass.
    hits.erase(
        std::remove_if(hits.begin(), hits.end(),
                       [character](const engine::Ref<Character>& r) { return !r || r.Get() == character; }),
        hits.end());
}

}  // namespace BoltfallGame
