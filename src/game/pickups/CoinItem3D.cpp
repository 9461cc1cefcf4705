#include "src/game/pickups/CoinItem3D.h"

#include "engine/core/FieldIO.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "src/game/characters/Zombie.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(CoinItem3D, "CoinItem3D");

namespace {
// The hero's parts carry no component of their own: the figure is the object of their body.
bool IsHero(engine::Collider2D& other) {
    if (other.gameObject().GetComponent<Zombie>()) return true;
    engine::Rigidbody2D* body = other.attachedRigidbody();
    return body && body->gameObject().GetComponent<Zombie>();
}
}  // namespace

void CoinItem3D::OnTriggerEnter2D(engine::Collider2D& other) {
    if (isCollect || !IsHero(other)) return;
    isCollect = true;
    if (InGameCoinEvent) InGameCoinEvent->Raise(COINS);
    if (objEffect) {
        objEffect->transform().SetParent(transform().parent());
        objEffect->SetActive(true);
    }
    if (objDisplay) objDisplay->SetActive(false);
    world().Destroy(&gameObject(), REMOVE_DELAY);
}

}  // namespace BoltfallGame
