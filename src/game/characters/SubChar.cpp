/*
 * Runs the figure's short life on one ticker: BeginGame prepares the dissolve materials and
 * restarts the states, and UpdateGame counts each phase and reports the end once.
 */
#include "src/game/characters/SubChar.h"

#include "engine/core/FieldIO.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(SubChar, "SubChar");

void SubChar::BeginGame() {
    GameItem::BeginGame();
    materials.Take(meshRenderer.Get());
    materials.SetUp(dissolveTexture);
    state = STATE::DISPLAY;
    ticker = 0;
}

void SubChar::UpdateGame(float dt) {
    GameItem::UpdateGame(dt);
    switch (state) {
        case STATE::DISPLAY:
            ticker += dt;
            if (ticker >= DISPLAY_TIMER) {
                state = STATE::DISSOLVE;
                ticker = 0;
            }
            break;
        case STATE::DISSOLVE:
            ticker += dt;
            if (ticker >= DISSOLVE_TIMER) {
                // Clamped so that the last amount set below is exactly 0.5 / 0.5 = 1, however long
                // the frame was.
                ticker = DISSOLVE_TIMER;
                state = STATE::DISABLE;
                if (subCharDisableEvent) subCharDisableEvent(gameObject());
            }
            materials.SetAmount(ticker / DISSOLVE_TIMER);
            break;
        case STATE::DISABLE:
            break;
    }
}

}  // namespace BoltfallGame
