#pragma once

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "src/core/SingletonSupport.h"

namespace Zandor::Utilities {

// A manager component that exists whenever it is asked for and lives for the whole run.
// Instance() with an empty slot takes the first T found in the loaded scenes (logging an error
// when there are several) or creates an object named after T with one, and keeps its object across
// scene loads. A T created while the slot is empty is not stored by its creation hook: the first
// Instance() finds it. A T created while the slot is filled destroys its own scene object.
template <class T>
class SingletonPersistentAutoCreate : public engine::Component {
  public:
    static T* Instance() {
        if (!_instance) {
            _instance = engine::Ref<T>(detail::FindOrCreateInstance<T>());
            if (T* t = _instance.Get()) t->world().MakePersistent(&t->gameObject());
        }
        return _instance.Get();
    }

  protected:
    void OnCreate() override {
        if (_instance && _instance.Get() != this) {
            duplicate_ = true;
            world().Destroy(&gameObject());
        }
    }
    // Nothing to clear: a destroyed instance reads as empty through its handle.
    void OnDestroy() override {}
    bool IsDuplicate() const { return duplicate_; }

  private:
    inline static engine::Ref<T> _instance;
    bool duplicate_ = false;
};

}  // namespace Zandor::Utilities
