/*
 * Prepares the dissolve materials and spin, then times the fade after a hit.
 */
#include "src/game/projectiles/DissolvingBullet.h"

namespace BoltfallGame {

void DissolvingBullet::BeginGame() {
    Bullet::BeginGame();
    materials.Take(meshRenderer.Get());
    materials.SetUp(dissolveTexture);
    SetSpin(1);
}

void DissolvingBullet::UpdateGame(float dt) {
    Bullet::UpdateGame(dt);
    if (isExplode) DissolveStep(dt);
}

void DissolvingBullet::DissolveStep(float dt) {
    // Keeps Spend to one call until ticker is set back to 0.
    if (ticker >= DISAPPEAR_TIMER) return;
    ticker += dt;
    if (ticker <= 0.5f) return;
    if (ticker >= DISAPPEAR_TIMER) {
        ticker = DISAPPEAR_TIMER;
        Spend();
    }
    // At ticker 0.75 the amount is 0.5, and at 1 it is 1.
    materials.SetAmount((ticker - 0.5f) * 2);
}

}  // namespace BoltfallGame
