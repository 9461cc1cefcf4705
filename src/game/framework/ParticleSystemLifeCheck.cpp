#include "src/game/framework/ParticleSystemLifeCheck.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(ParticleSystemLifeCheck, "ParticleSystemLifeCheck");

void ParticleSystemLifeCheck::OnCreate() {
    if (!pSystem) pSystem = GetComponent<engine::ParticleEffect>();
    if (!pSystem)
        engine::Log::Error("ParticleSystemLifeCheck on '" + gameObject().Path() + "': no particle effect");
}

void ParticleSystemLifeCheck::Play() {
#if BOLTFALL_HAS_PARTICLES
    if (pSystem) pSystem->Play(true);
#endif
    shouldCheckAlive = true;
}

void ParticleSystemLifeCheck::Stop() {
#if BOLTFALL_HAS_PARTICLES
    if (pSystem) pSystem->Stop(true);
#endif
    shouldCheckAlive = true;
}

bool ParticleSystemLifeCheck::IsPlaying() const {
#if BOLTFALL_HAS_PARTICLES
    return pSystem && pSystem->isPlaying();
#else
    return false;
#endif
}

void ParticleSystemLifeCheck::OnUpdate() {
    if (!shouldCheckAlive || !ItemStoppedCallback) return;
#if BOLTFALL_HAS_PARTICLES
    if (pSystem && pSystem->IsAlive(true)) return;
#endif
    // Cleared before the call: the receiver may play this effect again with a new callback.
    auto callback = std::move(ItemStoppedCallback);
    ItemStoppedCallback = nullptr;
    callback(gameObject());
}

}  // namespace BoltfallGame
