#pragma once

#include <string>

#include "src/app/UIView.h"

namespace BoltfallGame {

// The rating prompt the game application opens once the player has come far enough. Its button
// opens the game's store page; the view stays until closed.
class RateView : public UIView {
  public:
    void OnRatingButtonPressed();

    // The store page of an application identifier.
    static std::string StoreLink(const std::string& bundleId);
};

}  // namespace BoltfallGame
