#pragma once

#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace Zandor::Utilities {

// A manager component that lives in one scene and is reached through T::Instance().
// The first T created fills the slot; any later one destroys its own scene object (at the end of
// the frame) and leaves the first serving. The slot reads empty once its object is destroyed.
// A derived class overriding OnCreate calls this one first; IsDuplicate() then tells it whether
// it is about to go.
template <class T>
class SingletonComponent : public engine::Component {
  public:
    static T* Instance() { return slot_.Get(); }

  protected:
    void OnCreate() override {
        if (slot_) {
            if (slot_.Get() != this) {
                duplicate_ = true;
                world().Destroy(&gameObject());
            }
            return;
        }
        slot_ = engine::Ref<T>(static_cast<T*>(this));
    }
    bool IsDuplicate() const { return duplicate_; }

  private:
    inline static engine::Ref<T> slot_;
    bool duplicate_ = false;
};

}  // namespace Zandor::Utilities
