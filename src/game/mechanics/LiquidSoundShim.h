#pragma once

namespace BoltfallGame::Water2D {

// Stand-in for the sound system's shared liquid sounds and the haptic entry point until the sound
// system is part of the game: it keeps the same state (one water and one lava sound, a counted gas
// loop) so that the spawners' calls can be checked.
struct LiquidSoundShim {
    bool waterPlaying = false;
    bool lavaPlaying = false;
    bool gasPlaying = false;
    int gasLinkedCount = 0;
    int plays = 0;  // every start request, of any kind
    int haptics = 0;

    static LiquidSoundShim& Get();
    void Reset() { *this = LiquidSoundShim{}; }

    void PlaySingleWaterSFX();
    void ForceStopWaterSFX() { waterPlaying = false; }
    void PlaySingleLavaSFX();
    void ForceStopLavaSFX() { lavaPlaying = false; }
    void PlaySingleGasAmb();
    void StopSingleGas();
    void ImpactLight() { ++haptics; }
};

}  // namespace BoltfallGame::Water2D
