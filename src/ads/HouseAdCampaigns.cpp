/*
 * Rotates cross-promotion campaigns through the house-ad overlay. OnUpdate watches the network for
 * an ad that has just closed and calls ShowNext, which walks the campaigns from next_, converts
 * the first one with a picture through FromCrossPromo and falls back to the default campaign.
 */
#include "src/ads/HouseAdCampaigns.h"

#include <cmath>
#include <functional>

#include "engine/core/GameObject.h"
#include "sdk/ads/HouseAdNetwork.h"
#include "src/services/CrossPromo.h"

namespace Zandor {

namespace {
// Icon colours behind the campaigns' pictures, picked by the game's name.
const engine::Color kPalette[] = {{0.98f, 0.55f, 0.18f}, {0.25f, 0.67f, 0.95f}, {0.93f, 0.33f, 0.52f},
                                  {0.36f, 0.8f, 0.42f},  {0.62f, 0.42f, 0.92f}, {0.98f, 0.78f, 0.2f}};
}  // namespace

std::optional<sdk::HouseAdCampaign> HouseAdCampaigns::FromCrossPromo(const CrossPromo& promo, int index) {
    if (!promo.HasTexture(index)) return std::nullopt;
    sdk::HouseAdCampaign c;
    c.title = promo.GetGameName(index);
    if (c.title.empty()) c.title = "A new game";
    c.tagline = "Free to play - from the makers of this game";
    // The remainder keeps the hash within the palette, and a title keeps its colour for the whole
    // run.
    c.color = kPalette[std::hash<std::string>{}(c.title) % std::size(kPalette)];
    c.picture = promo.GetTexture(index);
    const engine::Vec2 grid = promo.GetGridSize(index);
    c.columns = static_cast<int>(std::lround(grid.x));
    c.rows = static_cast<int>(std::lround(grid.y));
    // Holds the index and looks CrossPromo up at the click, so a click after it has gone does
    // nothing.
    c.open = [index] {
        if (CrossPromo* p = CrossPromo::Instance()) p->OpenStore(index);
    };
    return c;
}

bool HouseAdCampaigns::ShowNext() {
    const CrossPromo* promo = CrossPromo::Instance();
    auto* overlay = GetComponent<sdk::HouseAdOverlay>();
    if (!promo || !overlay) return false;
    const int count = static_cast<int>(promo->Campaigns().size());
    for (int step = 0; step < count; ++step) {
        // Wraps round the list: with 3 campaigns and next_ at 2 the order tried is 2, 0, 1; if 0
        // has a picture, next_ becomes 1.
        const int index = (next_ + step) % count;
        if (auto c = FromCrossPromo(*promo, index)) {
            overlay->campaign = std::move(*c);
            shownIndex_ = index;
            next_ = (index + 1) % count;
            return true;
        }
    }
    // OnUpdate calls this every frame while the default is up, so it is not rebuilt each time.
    if (shownIndex_ == -1) return true;
    if (auto c = FromCrossPromo(*promo, -1)) {
        overlay->campaign = std::move(*c);
        shownIndex_ = -1;
        return true;
    }
    return false;
}

void HouseAdCampaigns::OnUpdate() {
    const auto& net = sdk::HouseAdNetwork::Get();
    const bool showing[3] = {net.bannerVisible(), net.interstitialShowing(), net.rewardedPlaying()};
    bool closed = false;
    for (int i = 0; i < 3; ++i) {
        // A close is a change from showing to not showing since the last frame; the loop runs on
        // after finding one so that all three states are stored.
        closed = closed || (wasShowing_[i] && !showing[i]);
        wasShowing_[i] = showing[i];
    }
    // Downloaded campaigns replace the default one as soon as their pictures are in.
    if (closed || shownIndex_ < 0) ShowNext();
}

}  // namespace Zandor
