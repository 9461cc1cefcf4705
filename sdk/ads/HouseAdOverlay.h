#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
class TextLabel;
class RectTransform;
class UiShape;
}  // namespace engine

namespace sdk {

// What the house network advertises: one of the maker's other games.
struct HouseAdCampaign {
    std::string title = "Gem Cascade";
    std::string tagline = "Match, drop and blast your way through 300 levels";
    engine::Color color{0.98f, 0.55f, 0.18f};
};

// The house network's own screens, drawn with the engine's interface on a canvas above the game:
// the banner strip at the bottom, the full-screen interstitial with its close button after the
// close delay, and the rewarded "video" card with its count-down. Each carries an "Ad" marker.
// It only mirrors the network's state every frame; the buttons call the network's close and
// click operations.
class HouseAdOverlay : public engine::Component {
  public:
    HouseAdCampaign campaign;
    // The overlay, on a new canvas drawn over everything else.
    static HouseAdOverlay* Create(engine::World& world);

  protected:
    void OnCreate() override;
    void OnUpdate() override;

  private:
    engine::GameObject* Node(const char* name, engine::GameObject* parent, engine::Vec2 anchorMin,
                             engine::Vec2 anchorMax, engine::Vec2 pos, engine::Vec2 size);
    engine::UiShape* Shape(engine::GameObject* o, engine::Color c, float radius);
    engine::TextLabel* Text(engine::GameObject* parent, const char* name, engine::Vec2 pos, engine::Vec2 size,
                            float fontSize, engine::Color c, bool centred = true);
    engine::GameObject* AdMarker(engine::GameObject* parent, engine::Vec2 anchor, engine::Vec2 pos);
    engine::GameObject* Card(engine::GameObject* parent, const char* name);
    void Refresh();

    engine::GameObject* banner_ = nullptr;
    engine::GameObject* interstitial_ = nullptr;
    engine::GameObject* interstitialClose_ = nullptr;
    engine::TextLabel* interstitialWait_ = nullptr;
    engine::GameObject* rewarded_ = nullptr;
    engine::TextLabel* countDown_ = nullptr;
    engine::RectTransform* progress_ = nullptr;
    engine::RectTransform* bouncer_ = nullptr;
    std::string shownTitle_;
    engine::TextLabel* titles_[3] = {};
    engine::TextLabel* taglines_[2] = {};
    engine::UiShape* icons_[3] = {};
    engine::TextLabel* initials_[3] = {};
};

}  // namespace sdk
