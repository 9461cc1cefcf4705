/*
 * Holds handles to the enrolled animators and advances the live, enabled ones by the frame's
 * scaled time.
 */
#include "engine/anim/AnimatorSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"

namespace engine {

void AnimatorSystem::Animate(World& world) {
    // Events may enable, disable or destroy animators: walk a snapshot and test each handle.
    const auto snapshot = animators_;
    // An animator enrolled during the walk is not in the snapshot, so it first advances next
    // frame.
    const float dt = world.clock().scaledDelta;
    for (const auto& ref : snapshot)
        if (Animator* a = ref.Get(); a && a->isActiveAndEnabled()) a->Advance(dt);
    std::erase_if(animators_, [](const Ref<Animator>& r) { return !r; });
}

void AnimatorSystem::Add(Animator& animator) {
    // A second entry would advance the animator twice a frame.
    if (std::find(animators_.begin(), animators_.end(), Ref<Animator>(&animator)) == animators_.end())
        animators_.emplace_back(&animator);
}

void AnimatorSystem::Remove(Animator& animator) {
    std::erase_if(animators_, [&](const Ref<Animator>& r) { return r.Get() == &animator || !r; });
}

}  // namespace engine
