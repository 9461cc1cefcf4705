/*
 * Handles a booger's hit: on the hero it attaches and stays, on anything else it stops and
 * dissolves.
 */
#include "src/game/projectiles/Booger.h"

#include "engine/core/FieldIO.h"
#include "src/game/characters/Zombie.h"
#include "src/game/framework/LevelController.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(Booger, "Booger");

void Booger::UpdateGame(float dt) {
    // Calls Bullet's update, not DissolvingBullet's, because that one would also dissolve a booger
    // stuck to the hero.
    Bullet::UpdateGame(dt);
    if (isExplode && !isHitCharacter) DissolveStep(dt);
}

void Booger::Explode(engine::GameObject* go) {
    if (isExplode) return;
    Bullet::Explode(go);
    ticker = 0;
    SetSpin(0);
    if (!game) return;
    PlayImpact();
    auto* hero = go ? go->GetComponent<Zombie>() : nullptr;
    if (!hero) return;
    if (hero->deadFXPoint) game->GenerateHitFXAt(hero->deadFXPoint->position());
    if (hero->boogerDummy) transform().SetParent(hero->boogerDummy.Get(), true);
    hero->TriggerPanic();
    isHitCharacter = true;
}

}  // namespace BoltfallGame
