#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "sdk/ads/HouseAdOverlay.h"

namespace Zandor {

class CrossPromo;

// Gives the house-ad screens (on the same object) the maker's other games to advertise: the
// downloaded cross-promotion campaigns in turn, or the packaged default campaign while none has
// been downloaded. The next campaign is put up when an ad closes, so that the following ad
// promotes another game without a frame of the old one. Only campaigns whose picture cross
// promotion holds at the time take part; the network's placeholder shows only until cross
// promotion has anything.
class HouseAdCampaigns : public engine::Component {
  public:
    // Campaign `index` of cross promotion (-1: the default one) as the house ads show it; nullopt
    // when it has no picture to show.
    static std::optional<sdk::HouseAdCampaign> FromCrossPromo(const CrossPromo& promo, int index);
    // Puts up the campaign after the one shown (or the default); false when there is none.
    bool ShowNext();
    int shownIndex() const { return shownIndex_; }

  protected:
    void OnUpdate() override;

  private:
    static constexpr int kPlaceholder = -2;
    int shownIndex_ = kPlaceholder;
    int next_ = 0;
    bool wasShowing_[3] = {};
};

}  // namespace Zandor
