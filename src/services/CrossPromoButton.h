#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Animator;
class RawImage;
class TextLabel;
}  // namespace engine

namespace Zandor {

// A promotion button of the result, settings and update views: shows one campaign of CrossPromo
// as an animated sprite sheet (frames left to right, top to bottom, 0.05 s each) with the game's
// name, and opens the game's store page when pressed. Hidden, it shows replacementObject instead.
// Index -1 shows the default campaign; -2 marks a native-ad slot, which neither animates nor taps.
class CrossPromoButton : public engine::Component {
  public:
    static constexpr int NATIVE_AD_INDEX = -2;
    static constexpr float CROSS_PROMO_FRAME_TIME = 0.05f;

    engine::Ref<engine::TextLabel> GameName;
    // Its material is copied on creation, so that each button animates on its own.
    engine::Ref<engine::RawImage> image;
    engine::Ref<engine::Animator> animator;
    int index = 0;
    engine::Vec2 crossPromoScale{1, 1};
    int crossPromoRow = 0;
    int crossPromoCol = 0;
    int crossPromoFrame = 0;
    float crossPromoTime = 0;
    bool hasContent = false;
    engine::Ref<engine::GameObject> normalPanel;
    engine::Ref<engine::GameObject> nativeAdPanel;
    engine::Ref<engine::GameObject> replacementObject;
    // Fill itself once cross promotion has something to show (up to a few seconds after start),
    // rather than wait for its view to ask.
    bool refreshOnStart = false;

    template <class V>
    void Reflect(V& v) {
        v("GameName", GameName);
        v("image", image);
        v("animator", animator);
        v("index", index);
        v("normalPanel", normalPanel);
        v("nativeAdPanel", nativeAdPanel);
        v("replacementObject", replacementObject);
        v("refreshOnStart", refreshOnStart);
    }

    void SetContent(int contentIndex);
    void Hide();
    // Bound to the button's click in the view templates.
    void OnButtonPressed();
    // Asks CrossPromo for the next campaign (what the views call when they open).
    void Refresh();

  protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

  private:
    engine::Routine RefreshWhenReady();
    void ShowFrame(int frame);
    void FireAnimator(const char* trigger);
};

}  // namespace Zandor
