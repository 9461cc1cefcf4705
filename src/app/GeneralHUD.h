#pragma once

#include <string>

#include "engine/core/Callback.h"
#include "engine/core/Object.h"
#include "src/app/UIView.h"

namespace engine {
class GameObject;
class TextLabel;
}  // namespace engine

namespace BoltfallGame {

class ResultIcon;
class TargetUpdater;

// A heads-up display for levels that count targets and show hints: the target counter, the win
// and lose badge and a hint line. Nothing of the game opens it on its own; levels that want it
// push it. Each call acts only when its widget is set.
class GeneralHUD : public UIView {
  public:
    engine::Ref<TargetUpdater> target;
    engine::Ref<ResultIcon> resultIcon;
    engine::Ref<engine::TextLabel> hintText;
    engine::Ref<engine::GameObject> Content;

    template <class V>
    void Reflect(V& v) {
        UIView::Reflect(v);
        v("target", target);
        v("resultIcon", resultIcon);
        v("hintText", hintText);
        v("Content", Content);
    }

    void OnLoaded() override;

    void SetVisibility(bool visible);
    void ShowResult(bool isWin);
    void NextTarget();
    void SetTarget(int value);
    void Reset();
    void SetText(const std::string& text);
    void HideText();

  protected:
    void OnDestroy() override;

  private:
    engine::CallbackList::ListenerId finishListener_ = 0;
};

}  // namespace BoltfallGame
