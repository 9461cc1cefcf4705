#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/TextLabel.h"

namespace BoltfallGame {

// A coin counter. Shown, it displays the balance; told that the balance changed (OnUpdateMoney,
// bound to MoneyChangeEvent in the template) it counts up or down to it in five pulses: four
// steps of a fifth of the difference, then the balance read anew (a difference under 5 shows the
// balance at once, five times). A change that arrives while it counts starts nothing new; the
// running count ends on the balance it reads last.
//
// States: idle --OnUpdateMoney--> counting (isRunUpdate) --fifth pulse--> idle
//         counting --hidden--> idle (the count stops with the object; shown again, the counter
//         starts from the balance, so a hidden counter never stays stuck in "counting")
class MoneyUpdate : public engine::Component {
  public:
    engine::Ref<engine::TextLabel> txtMoney;
    int currentMoney = 0;
    bool isRunUpdate = false;
    engine::Ref<engine::Animator> _outOfMoney;  // plays "active" when coins are missing

    template <class V>
    void Reflect(V& v) {
        v("txtMoney", txtMoney);
        v("currentMoney", currentMoney);
        v("_outOfMoney", _outOfMoney);
    }

    void OnUpdateMoney();
    void OnNotEnougMoney();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Routine CountRoutine();
    void Show();
    void SetScale(float scale);
};

}  // namespace BoltfallGame
