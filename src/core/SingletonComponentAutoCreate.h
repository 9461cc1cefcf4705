#pragma once

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "src/core/SingletonSupport.h"

namespace Zandor::Utilities {

// Like SingletonPersistentAutoCreate, but the instance lives in its scene: Instance() finds or
// creates it without keeping it across loads, and the slot is cleared when the instance is
// destroyed or the application quits. Derived OnCreate/OnDestroy overrides call these first.
template <class T>
class SingletonComponentAutoCreate : public engine::Component {
  public:
    static T* Instance() {
        if (!_instance) _instance = engine::Ref<T>(detail::FindOrCreateInstance<T>());
        return _instance.Get();
    }

  protected:
    void OnCreate() override {
        if (_instance && _instance.Get() != this) {
            duplicate_ = true;
            world().Destroy(&gameObject());
        }
    }
    void OnDestroy() override {
        if (_instance.Get() == this) _instance.Reset();
    }
    void OnApplicationQuit() override { _instance.Reset(); }
    bool IsDuplicate() const { return duplicate_; }

  private:
    inline static engine::Ref<T> _instance;
    bool duplicate_ = false;
};

}  // namespace Zandor::Utilities
