#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Tintable.h"
#include "engine/core/Transform.h"

namespace BoltfallGame {

// The animated hand of the first levels: it fades in at the first point of a path, glides along
// the path, fades out, waits and starts again, until the player acts. It animates every frame,
// whatever the level's run state; the level controller shows and dismisses it.
//
// Expected layout: this component on a root node, the hand picture on a child (the shown and
// hidden node), and the path points as children of another child, in the same space as the hand.
class HandTutorialPath : public engine::Component {
  public:
    enum class STATE : std::int32_t {
        NONE = 0,
        HIDE = 1,
        SHOW = 2,
        FADE_IN = 3,
        FADE_OUT = 4,
        PLAYING = 5,
        WAIT = 6
    };
    static constexpr float FADE_TIMER = 0.25f;

    engine::Ref<engine::Transform> displayTransform;  // defaults to the hand picture's own node
    // The hand picture: a tintable renderer, or an object carrying one. Only its alpha changes.
    engine::Ref<engine::Component> handDisplay;
    engine::Ref<engine::Transform> pointsRoot;
    float waitTime = 0.5f;
    float baseSpeed = 1;

    template <class V>
    void Reflect(V& v) {
        v("displayTransform", displayTransform);
        v("handDisplay", handDisplay);
        v("pointsRoot", pointsRoot);
        v("waitTime", waitTime);
        v("baseSpeed", baseSpeed);
    }

    void TriggerTutorial() { SetState(STATE::SHOW); }
    void Dismiss() { SetState(STATE::HIDE); }
    void Resume() { SetState(STATE::SHOW); }

    STATE GetState() const { return state; }
    int GetPointCount() const { return pointCount; }

    void OnCreate() override;
    void OnUpdate() override;

  private:
    void SetState(STATE s);
    bool StartNextSegment();
    engine::Vec3 NextPosition(float dt, const engine::Vec3& p);
    void BeginFade(float fromScale, float fromAlpha, float toScale, float toAlpha, STATE then);
    void ApplyAlpha(float alpha);
    void ApplyScale(float scale);
    engine::Tintable* Sprite() const;

    std::vector<engine::Vec3> points;
    float ticker = 0;
    STATE state = STATE::NONE;
    STATE nextState = STATE::NONE;
    engine::Vec3 startPos{0, 0, 0};
    engine::Vec3 nextPos{0, 0, 0};
    int currentIndex = 0;
    int pointCount = 0;
    float deltaTicker = 0;
    float segmentTicker = 0;
    float delta = 0;
    float oldDelta = 0;
    float speed = 1;
    engine::Color displayColor;
    float startScale = 1, nextScale = 1, startAlpha = 1, nextAlpha = 1;
    engine::Ref<engine::Component> sprite_;  // the tintable component behind handDisplay
};

}  // namespace BoltfallGame
