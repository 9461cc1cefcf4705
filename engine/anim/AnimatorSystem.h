#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/System.h"

namespace engine {

class Animator;

// Advances every enabled animator once per frame, after the routines and before the after-frame
// hooks, by the frame's scaled interval. Animators enrol themselves while enabled.
class AnimatorSystem : public System {
  public:
    SystemKind systemKind() const override { return SystemKind::Animation; }
    void Animate(World& world) override;
    void Add(Animator& animator);
    void Remove(Animator& animator);
    std::size_t size() const { return animators_.size(); }

  private:
    std::vector<Ref<Animator>> animators_;
};

}  // namespace engine
