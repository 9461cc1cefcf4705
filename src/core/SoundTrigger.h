#pragma once

#include "engine/core/Component.h"
#include "src/core/SoundIDs.h"

namespace Zandor {

// Plays one configured sound effect when TriggerSFX is invoked (bound to interface or animation
// events in data).
class SoundTrigger : public engine::Component {
  public:
    ExSoundIDs ID = ExSoundIDs::EMPTY;

    template <class V>
    void Reflect(V& v) {
        v("ID", ID);
    }

    void TriggerSFX();
};

}  // namespace Zandor
