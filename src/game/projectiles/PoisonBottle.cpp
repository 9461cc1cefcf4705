/*
 * Turns a broken bottle into duck transformations in two passes: a ray to each side first gathers
 * the characters in reach, then the gathered ones are changed. The base class's Explode runs first
 * and Spend last, and Spend runs even when game is null and no effect is played.
 */
#include "src/game/projectiles/PoisonBottle.h"

#include <algorithm>
#include <vector>

#include "engine/core/FieldIO.h"
#include "engine/core/ProjectSettings.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "src/game/characters/Character.h"
#include "src/game/framework/LevelController.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(PoisonBottle, "PoisonBottle");

void PoisonBottle::Explode(engine::GameObject* go) {
    Bullet::Explode(go);
    if (game) {
        const engine::Vec3 at = transform().position();
        game->GenerateExplosionFXAt(at);
        PlayImpact();
        const auto mask =
            engine::LayerMask::GetMask({Character::CHARACTER_LAYER, Character::GROUND_LAYER, "PinBody"});
        // A character both rays reach (the bottle broke inside it) turns once, and the thrower
        // never turns: no projectile hits its own thrower.
        std::vector<Character*> victims;
        // The break below shields only what comes later in the hit list, so it relies on hits
        // being ordered from near to far.
        for (const engine::Vec2 side : {engine::Vec2{-1, 0}, engine::Vec2{1, 0}}) {
            for (const engine::RaycastHit2D& hit :
                 engine::Physics2D::RaycastAll({at.x, at.y}, side, explodeRadius, mask)) {
                if (!hit.collider) continue;
                const int layer = hit.collider->gameObject().layer();
                if (layer == groundLayer || layer == pinLayer) break;  // walls and pins shield
                auto* c = hit.collider->gameObject().GetComponentInParent<Character>();
                if (!c || IsThrower(&c->gameObject()) ||
                    std::find(victims.begin(), victims.end(), c) != victims.end())
                    continue;
                victims.push_back(c);
            }
        }
        // Turning starts once both rays are done, so a changed character cannot alter what the
        // second ray finds.
        for (Character* c : victims) {
            if (c->deadFXPoint) game->GenerateExplosionFXAt(c->deadFXPoint->position());
            TurnInto(*c, Figure::DUCK);
        }
    }
    Spend();
}

}  // namespace BoltfallGame
