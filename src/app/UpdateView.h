#pragma once

#include <memory>

#include "engine/core/Object.h"
#include "src/app/UIView.h"

namespace Zandor {
class CrossPromoButton;
class GameInfo;
}  // namespace Zandor

namespace BoltfallGame {

// The full-screen prompt shown when a newer build of the game exists: its button opens the game's
// store page, as the rating prompt does.
class UpdateView : public UIView {
  public:
    std::shared_ptr<Zandor::GameInfo> gameInfo;
    engine::Ref<Zandor::CrossPromoButton> crossPromoButton;

    template <class V>
    void Reflect(V& v) {
        UIView::Reflect(v);
        v("gameInfo", gameInfo);
        v("crossPromoButton", crossPromoButton);
    }

    void OnLoaded() override;
    void OnUpdateButtonPressed();
};

// A full-screen view without behaviour of its own, closed through OnClose.
class VIPView : public UIView {};

}  // namespace BoltfallGame
