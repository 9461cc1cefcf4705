#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include "engine/render/ParticleEffect.h"

namespace BoltfallGame {

// Sits on the root of every effect template and reports, once per Play(), when the effect
// (children included) has finished, so that a pool can take the object back.
class ParticleSystemLifeCheck : public engine::Component {
  public:
    engine::Ref<engine::ParticleEffect> pSystem;  // found on the same object when not set
    std::function<void(engine::GameObject&)> ItemStoppedCallback;

    template <class V>
    void Reflect(V& v) {
        v("pSystem", pSystem);
    }

    void Play();
    void Stop();
    bool IsPlaying() const;

    void OnCreate() override;
    void OnUpdate() override;

  private:
    bool shouldCheckAlive = false;
};

}  // namespace BoltfallGame
