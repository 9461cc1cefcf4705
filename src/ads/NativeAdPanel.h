#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class TextLabel;
class GameObject;
class Button;
}  // namespace engine

namespace Zandor {

// The widgets of a native ad (template data). Nothing in the game fills it: the cross-promotion
// button only switches it off.
class NativeAdPanel : public engine::Component {
  public:
    engine::Ref<engine::TextLabel> advertiserName, socialContext, body, sponsored;
    engine::Ref<engine::GameObject> mediaView, iconImage;
    engine::Ref<engine::Button> callToActionButton;
};

// Takes pointer presses on a native ad so they do not reach what lies below; does nothing else.
class NativeAdClickHandler : public engine::Component {
  public:
    void OnPointerDown() {}
};

}  // namespace Zandor
