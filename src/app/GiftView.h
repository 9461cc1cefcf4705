#pragma once

#include <functional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "src/app/ResultView.h"
#include "src/app/UIView.h"

namespace engine {
class TextLabel;
}

namespace BoltfallGame {

// The gift bar of the result view: a stored percentage that grows by PERCENTGAP with every won
// level (100 in debug mode) over one second, and wraps to 0 once it passes 100; the fill that
// reaches 100 tells the result view that a gift is due.
class GiftDisplay : public engine::Component, public GiftProgressDisplay {
  public:
    static constexpr const char* CURRENTPERCENT = "CURRENTPERCENT";

    bool isStart = false;
    engine::Ref<engine::RectTransform> tfMoving;
    engine::Ref<engine::TextLabel> percentText;
    int currentPer = 0;
    int PERCENTGAP = 15;
    float MaxMovingX = 580;

    template <class V>
    void Reflect(V& v) {
        v("tfMoving", tfMoving);
        v("percentText", percentText);
        v("PERCENTGAP", PERCENTGAP);
        v("MaxMovingX", MaxMovingX);
    }

    void StartProgress(std::function<void(bool isGift)> callBack) override;

  private:
    void Show(int percent);
    engine::Routine Fill(int gap);
    std::function<void(bool)> OnCompleteAnimation;
};

// The gift box: 1000 coins plus 100 per stored gift count, for a rewarded video; declining gives
// nothing.  loaded -> accepted (video -> box opens -> coins) or declined -> closed.
class GiftView : public UIView {
  public:
    static constexpr const char* TIMEOPENGIFT = "TIMEOPENGIFT";

    engine::Ref<engine::GameObject> objLoading;
    engine::Ref<engine::GameObject> objVideo;
    engine::Ref<engine::Button> btnRewared;
    engine::Ref<engine::GameObject> objButtons;
    int multiple = 1;
    int CURRENTMONEY = 1000;
    engine::Ref<engine::TextLabel> lbMoney;
    engine::Ref<engine::Animator> _boxAnimator;
    bool isClosed = false;
    bool inNextLevelAnimation = false;
    engine::TemplateRef templateMoneyFly;
    engine::Ref<engine::RectTransform> tfToPosition;
    engine::Ref<engine::RectTransform> tfStartPosition;
    engine::Ref<engine::RectTransform> tfContainMoney;

    template <class V>
    void Reflect(V& v) {
        UIView::Reflect(v);
        v("objLoading", objLoading);
        v("objVideo", objVideo);
        v("btnRewared", btnRewared);
        v("objButtons", objButtons);
        v("lbMoney", lbMoney);
        v("_boxAnimator", _boxAnimator);
        v("templateMoneyFly", templateMoneyFly);
        v("tfToPosition", tfToPosition);
        v("tfStartPosition", tfStartPosition);
        v("tfContainMoney", tfContainMoney);
    }

    void OnLoaded() override;
    void OnClose() override;
    void OnDoubleMoney();
    void OnNormalMoney();

  protected:
    void OnDestroy() override;

  private:
    void ShowVideoButton(bool ready);
    void OnEndRewardedVideo(bool success);
    engine::Routine GiftAnimation();
    std::string rewardedId_;
};

}  // namespace BoltfallGame
