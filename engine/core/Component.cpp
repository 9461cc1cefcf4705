/*
 * Switches a component on and off and passes its routines to the world. enabled_ holds what was
 * asked for and enableOpen_ whether OnEnable still awaits its OnDisable; SetEnabled calls a hook
 * only where the two differ.
 */
#include "engine/core/Component.h"

#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
    return object_->transform();
}
World& Component::world() const {
    return object_->world();
}

bool Component::isActiveAndEnabled() const {
    return IsAlive() && enabled_ && object_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled || !IsAlive()) return;
    enabled_ = enabled;
    if (!created_ || object_->constructing_ || !object_->activeInHierarchy()) return;
    if (enabled && !enableOpen_) {
        // Set before the hook, so that a SetEnabled(false) made inside OnEnable finds the pair
        // open and delivers OnDisable.
        enableOpen_ = true;
        OnEnable();
        if (!started_ && IsAlive()) world().QueueStart(*this);
    } else if (!enabled && enableOpen_) {
        enableOpen_ = false;
        OnDisable();
    }
}

std::string Component::TypeName() const {
    if (const auto* info = Registry::FindComponentType(typeid(*this))) return info->name;
    return typeid(*this).name();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    auto state = routine.Release();
    if (!state) return {};
    RoutineHandle handle(state);
    world().StartRoutineOn(*this, std::move(state));
    return handle;
}

void Component::StopRoutine(const RoutineHandle& handle) {
    auto state = handle.Lock();
    if (!state || state->owner != this || state->Finished()) return;
    state->stopped = true;
    // A running coroutine must not destroy its own frame, so it is only flagged. A suspended one
    // is destroyed here, with the handle cleared first so that destructors in the frame cannot
    // reach it again.
    if (!state->running && state->handle) {
        auto h = state->handle;
        state->handle = nullptr;
        h.destroy();
    }
}

void Component::StopAllRoutines() {
    world().StopRoutinesOf(*this);
}

}  // namespace engine
