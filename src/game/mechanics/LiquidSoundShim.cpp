#include "src/game/mechanics/LiquidSoundShim.h"

namespace BoltfallGame::Water2D {

LiquidSoundShim& LiquidSoundShim::Get() {
    static LiquidSoundShim shim;
    return shim;
}

void LiquidSoundShim::PlaySingleWaterSFX() {
    ++plays;
    waterPlaying = true;
}

void LiquidSoundShim::PlaySingleLavaSFX() {
    ++plays;
    lavaPlaying = true;
}

void LiquidSoundShim::PlaySingleGasAmb() {
    ++plays;
    gasPlaying = true;
    ++gasLinkedCount;
}

void LiquidSoundShim::StopSingleGas() {
    // The loop belongs to every gas user: only the last one's stop ends it.
    if (gasLinkedCount <= 1) {
        gasLinkedCount = 0;
        gasPlaying = false;
        return;
    }
    --gasLinkedCount;
}

}  // namespace BoltfallGame::Water2D
