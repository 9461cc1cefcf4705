#pragma once

#include <functional>

#include "engine/core/Component.h"

namespace BoltfallGame {

// Relays the animation events of a figure's clips to the character code. Each event method invokes
// its callback slot when one is set and does nothing otherwise; a character either replaces a
// slot's callback or sets it at begin and clears it at end.
class HumanAnimationCatcher : public engine::Component {
  public:
    using Slot = std::function<void()>;
    Slot InfectedStandUpEvent, SpittingEvent, AttackHitEvent, WinEndEvent, LoseEndEvent, GiveItemEndEvent,
        ReceivingEndEvent, ThrowEvent, PunchHitEvent, StartSlapEvent, SlapHitEvent, EndSlapEvent,
        PickItemEvent, WriteEndEvent, DeadEndEvent, CatchedEvent, PressedButtonEvent;

    void OnWinEndEvent() { Fire(WinEndEvent); }
    void OnLoseEndEvent() { Fire(LoseEndEvent); }
    void OnInfectedStandUpEvent() { Fire(InfectedStandUpEvent); }
    void OnSpittingEvent() { Fire(SpittingEvent); }
    void OnAttackHitEvent() { Fire(AttackHitEvent); }
    void OnGiveItemEndEvent() { Fire(GiveItemEndEvent); }
    void OnReceiveItemEndEvent() { Fire(ReceivingEndEvent); }
    void OnStartSlapping() { Fire(StartSlapEvent); }
    void OnSlappingHit() { Fire(SlapHitEvent); }
    void OnEndSlapping() { Fire(EndSlapEvent); }
    void OnWriteEndEvent() { Fire(WriteEndEvent); }
    void OnDeadEndEvent() { Fire(DeadEndEvent); }
    void OnCatchedEvent() { Fire(CatchedEvent); }
    void OnThrowEvent() { Fire(ThrowEvent); }
    void OnPunchHitEvent() { Fire(PunchHitEvent); }
    void OnPickItemEvent() { Fire(PickItemEvent); }
    void OnButtonPressedEvent() { Fire(PressedButtonEvent); }

  private:
    // A copy, so that a handler may clear or replace its own slot while it runs.
    static void Fire(const Slot& slot) {
        if (Slot s = slot) s();
    }
};

}  // namespace BoltfallGame
