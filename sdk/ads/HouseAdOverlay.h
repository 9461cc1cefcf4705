#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
class TextLabel;
class RectTransform;
class AudioClip;
class AudioSource;
class RawImage;
class Texture;
class UiShape;
}  // namespace engine

namespace sdk {

// What the house network advertises: one of the maker's other games. The game hands its
// cross-promotion campaigns in; until it does, the network's own placeholder stands.
struct HouseAdCampaign {
    std::string title = "More games";
    std::string tagline = "Free puzzle games from the makers of this one";
    engine::Color color{0.98f, 0.55f, 0.18f};
    // The campaign's picture: a sprite sheet of columns x rows frames played left to right, top to
    // bottom (one frame when the grid is 0). Without it the icon shows the title's initials.
    std::shared_ptr<engine::Texture> picture;
    int columns = 0, rows = 0;
    // The player pressed the ad's install or play button (after the network's click notification).
    std::function<void()> open;
};

// The house network's own screens, drawn with the engine's interface on a canvas above the game:
// the banner strip at the bottom, the full-screen interstitial with its close button after the
// close delay, and the rewarded "video" card with its count-down. Each carries an "Ad" marker.
// It only mirrors the network's state every frame; the buttons call the network's close and
// click operations.
class HouseAdOverlay : public engine::Component {
  public:
    // Frames of a campaign's sprite sheet, like the promotion buttons play them.
    static constexpr float kFrameTime = 0.05f;
    // The audio ad's logo button is placed in the service's units (points of a phone screen);
    // the overlay's canvas has this many units per point.
    static constexpr float kUnitsPerPoint = 2.5f;
    static constexpr const char* kJingle = "Audio/Sounds/AD_AUDIO_JINGLE.wav";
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
    void RefreshAudioAd();

    engine::GameObject* banner_ = nullptr;
    engine::GameObject* interstitial_ = nullptr;
    engine::GameObject* interstitialClose_ = nullptr;
    engine::TextLabel* interstitialWait_ = nullptr;
    engine::GameObject* rewarded_ = nullptr;
    engine::TextLabel* countDown_ = nullptr;
    engine::RectTransform* progress_ = nullptr;
    engine::RectTransform* bouncer_ = nullptr;
    std::string shownTitle_;
    const engine::Texture* shownPicture_ = nullptr;
    bool shownOnce_ = false;
    engine::TextLabel* titles_[3] = {};
    engine::TextLabel* taglines_[2] = {};
    engine::UiShape* icons_[3] = {};
    engine::TextLabel* initials_[3] = {};
    engine::RawImage* pictures_[3] = {};
    engine::GameObject* audioButton_ = nullptr;
    engine::RectTransform* audioBars_[3] = {};
    engine::AudioSource* jinglePlayer_ = nullptr;
    std::shared_ptr<engine::AudioClip> jingle_;
    int jinglePlays_ = 0;
    float pictureTime_ = 0;
};

}  // namespace sdk
