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
    if (pSystem) pSystem->Play(true);
    shouldCheckAlive = true;
}

void ParticleSystemLifeCheck::Stop() {
    if (pSystem) pSystem->Stop(true);
    shouldCheckAlive = true;
}

bool ParticleSystemLifeCheck::IsPlaying() const {
    return pSystem && pSystem->isPlaying();
}

void ParticleSystemLifeCheck::OnUpdate() {
    if (!shouldCheckAlive || !ItemStoppedCallback) return;
    // Without an effect (reported at creation) the end is reported at once.
    if (pSystem && pSystem->IsAlive(true)) return;
    // Cleared before the call: the receiver may play this effect again with a new callback.
    auto callback = std::move(ItemStoppedCallback);
    ItemStoppedCallback = nullptr;
    callback(gameObject());
}

}  // namespace BoltfallGame
