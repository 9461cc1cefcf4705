/*
 * Moves a blade back and forth along its rail, strikes live characters on contact and holds a
 * share of the common saw sound. BeginGame takes that share and OnDestroy gives it back, with
 * holdsLoop_ keeping the two calls paired.
 */
#include "src/game/hazards/SpinSaw.h"

#include "engine/core/FieldIO.h"
#include "src/core/SoundSystem.h"
#include "src/game/hazards/HazardContact.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(SpinSaw, "SpinSaw");

void SpinSaw::BeginGame() {
    GameItem::BeginGame();
    if (objNextPos) objNextPos->SetLocalScale({1, movingDistance, 1});
    if (holdsLoop_) return;
    if (auto* sound = Zandor::SoundSystem::Instance()) {
        sound->PlaySingleSpikeSpinLoop();
        holdsLoop_ = true;
    }
}

void SpinSaw::OnDestroy() {
    GameItem::OnDestroy();
    if (!holdsLoop_ || Zandor::SoundSystem::IsDestroy()) return;
    holdsLoop_ = false;
    if (auto* sound = Zandor::SoundSystem::Instance()) sound->StopSpikeLoop();
}

void SpinSaw::UpdateGame(float dt) {
    GameItem::UpdateGame(dt);
    if (!game) return;
    if (isGoingUp) {
        // At speed 0.5 a frame of 0.1 s adds 0.05, so one pass takes 2 s. Overshoot at either end
        // is cut off rather than carried into the way back.
        movingTime += speed * dt;
        if (movingTime >= 1) {
            movingTime = 1;
            isGoingUp = false;
        }
    } else {
        movingTime -= speed * dt;
        if (movingTime <= 0) {
            movingTime = 0;
            isGoingUp = true;
        }
    }
    if (objMoving) objMoving->SetLocalPosition({0, movingDistance * movingTime, 0});
}

void SpinSaw::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (game) StrikeLiveCharacter(*game, collision);
}

}  // namespace BoltfallGame
