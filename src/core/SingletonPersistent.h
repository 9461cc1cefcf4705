#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace Zandor::Utilities {

// A manager component that lives for the whole run: the first T created fills the slot, becomes a
// root object and is kept across scene loads; any later one destroys its own scene object (at the
// end of the frame). A derived OnCreate calls this one first; IsDuplicate() tells it whether it
// is about to go.
template <class T>
class SingletonPersistent : public engine::Component {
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
        transform().SetParent(nullptr);
        world().MakePersistent(&gameObject());
    }
    bool IsDuplicate() const { return duplicate_; }

  private:
    inline static engine::Ref<T> slot_;
    bool duplicate_ = false;
};

}  // namespace Zandor::Utilities
