#pragma once

#include <cstdint>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/TextLabel.h"

namespace BoltfallGame {

// A small progress label "current/maximum" (for example "1/4") that pops up for two seconds
// whenever it changes. Its operations are bound to events in scenes; nothing calls it in code.
//
// States: hidden -> showing ("show" fired; every change restarts the two seconds) -> hidden
// ("hide" fired). Reset while showing hides it at once and leaves the text as it was.
class TargetUpdater : public engine::Component {
  public:
    static constexpr float displayTime = 2.f;

    engine::Ref<engine::TextLabel> content;
    engine::Ref<engine::Animator> animator;
    std::int32_t maxTarget = 4;
    std::int32_t currentTarget = 0;

    template <class V>
    void Reflect(V& v) {
        v("content", content);
        v("animator", animator);
        v("maxTarget", maxTarget);
        v("currentTarget", currentTarget);
    }

    void SetTarget(int target);
    void NextTarget();
    void Reset();

    bool IsShowing() const { return display.IsRunning(); }

  protected:
    void OnDisable() override;

  private:
    void RefreshText();
    void StartDisplay();
    engine::Routine Display();
    void Trigger(const char* name);

    engine::RoutineHandle display;
    float ticker = 0;
};

}  // namespace BoltfallGame
