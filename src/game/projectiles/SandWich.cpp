/*
 * Turns the struck object into FAT_GUY if that object itself carries a Character; a hit on
 * anything else only plays the effects, and the sandwich is spent either way.
 */
#include "src/game/projectiles/SandWich.h"

#include "engine/core/FieldIO.h"
#include "src/game/characters/Character.h"
#include "src/game/framework/LevelController.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(SandWich, "SandWich");

void SandWich::Explode(engine::GameObject* go) {
    Bullet::Explode(go);
    if (game) {
        game->GenerateExplosionFXAt(transform().position());
        PlayImpact();
        if (auto* c = go ? go->GetComponent<Character>() : nullptr) TurnInto(*c, Figure::FAT_GUY);
    }
    Spend();
}

}  // namespace BoltfallGame
