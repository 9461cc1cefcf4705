#pragma once

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "src/core/SingletonComponent.h"

namespace Zandor::Utilities {

// A manager component that lives for the whole run: the first T created fills the slot, becomes a
// root object and is kept across scene loads; any later one destroys its own scene object (at the
// end of the frame). A derived OnCreate calls this one first; IsDuplicate() tells it whether it
// is about to go.
template <class T>
class SingletonPersistent : public SingletonComponent<T> {
  protected:
    void OnCreate() override {
        SingletonComponent<T>::OnCreate();
        if (this->IsDuplicate() || SingletonComponent<T>::Instance() != this) return;
        this->transform().SetParent(nullptr);
        this->world().MakePersistent(&this->gameObject());
    }
};

}  // namespace Zandor::Utilities
