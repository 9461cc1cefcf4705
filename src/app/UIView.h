#pragma once

#include <cstdint>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace BoltfallGame {

// The three view layers; a higher layer is drawn above a lower one.
enum class UILayer : std::int32_t { BACKGROUND = 0, FOREGROUND = 1, OVERLAY = 2, COUNT = 3 };

// The base of every screen the view manager opens. A view learns about its life through the
// virtual hooks below; the manager calls them in this order:
//   instantiated -> OnLoaded -> PlayShowAnimation (... OnEndPlayingAnimShow) -> OnActivated
//   -> on the stack (OnDeactivated / OnActivated as views are pushed above it and popped)
//   -> OnDeactivated when popped -> PlayHideAnimation (... OnEndPlayingAnimHide) -> OnUnloaded
//   -> destroyed.
// The start and end hooks of the animations are called by animation events of the template's
// "Show" and "Hide" states. A template whose animations never call OnEndPlayingAnimShow and
// OnEndPlayingAnimHide keeps the manager busy for ever, so every animated template must.
class UIView : public engine::Component {
  public:
    bool isFullscreen = true;
    bool isInMenuTransision = false;
    engine::Ref<engine::Animator> animator;  // the view object's own, when the template has one
    UILayer layer = UILayer::FOREGROUND;

    template <class V>
    void Reflect(V& v) {
        v("isFullscreen", isFullscreen);
    }

    virtual bool IsInAnimation() const { return isInMenuTransision; }
    virtual void PlayShowAnimation();
    virtual void OnStartPlayingAnimShow() {}
    virtual void OnEndPlayingAnimShow() { isInMenuTransision = false; }
    virtual void PlayHideAnimation();
    virtual void OnStartPlayingAnimHide() {}
    virtual void OnEndPlayingAnimHide() { isInMenuTransision = false; }
    virtual void OnLoaded() {}
    virtual void OnUnloaded() {}
    virtual void OnActivated() {}
    virtual void OnDeactivated() {}
    // Closes the top view of this view's layer, which is this view only when it is on top.
    virtual void OnClose();
    // Whether the desktop's Escape key may close this view when it is on top (views that run a
    // flow of their own, such as the splash and the result view, say no).
    virtual bool ClosesOnEscape() const { return true; }

    bool IsActive() const;
    void SetActive(bool value);
    void SetLayer(UILayer value) { layer = value; }
    UILayer GetLayer() const { return layer; }
    void Destroy();

  protected:
    void OnCreate() override;
};

}  // namespace BoltfallGame
