/*
 * Passes trigger contacts at one portal end on to the linker shared by both ends. The handler
 * resolves the touching collider to a Character and asks the linker whether that character is just
 * arriving: an arrival only clears its record, while another contact starts a transport. Contacts
 * do nothing until SetLinker has supplied a linker.
 */
#include "src/game/hazards/PortalItem.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProjectSettings.h"
#include "engine/physics/Rigidbody2D.h"
#include "src/game/characters/Character.h"
#include "src/game/hazards/PortalLinker.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(PortalItem, "PortalItem");

void PortalItem::OnCreate() {
    GameItem::OnCreate();
    characterLayer = engine::LayerMask::NameToLayer("Character");
}

void PortalItem::SetLinker(PortalLinker* value) {
    linker = value;
}

void PortalItem::TriggerActiveFX() {
    if (!activeFX) return;
    // Stopping first makes an effect still running from an earlier transport start over.
    if (activeFX->isPlaying()) activeFX->Stop();
    activeFX->Play(true);
}

void PortalItem::OnTriggerEnter2D(engine::Collider2D& other) {
    PortalLinker* link = linker.Get();
    if (!link || other.gameObject().layer() != characterLayer) return;
    // A figure's colliders carry no Character of their own: the figure is the body's object.
    engine::GameObject* owner =
        other.attachedRigidbody() ? &other.attachedRigidbody()->gameObject() : &other.gameObject();
    Character* character = owner->GetComponent<Character>();
    if (!character) return;
    if (link->IsCharacterTransportFromOtherSide(character, this))
        link->RemoveTransportCharacter(character, this);
    else
        link->StartTransportCharacter(character, this);
}

}  // namespace BoltfallGame
