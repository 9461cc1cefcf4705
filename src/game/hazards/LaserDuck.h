#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "src/game/framework/GameItem.h"

namespace engine {
class GameObject;
}

namespace BoltfallGame {

// A duck that shoots a laser beam from `eyePoint` along `display`'s forward axis, traced anew every
// frame: the beam kills every character it crosses and goes on through them, turns at mirrors
// (MirrorPin), kills laser ducks it meets (itself included, when a mirror sends the beam back)
// and ends at anything else, where the sparks play. The duck's own body lies on the layer
// "Obstacle", so other beams find it.
//
// `points` is the beam's polyline: the eye, one point per mirror met, the end. Invariant after
// every update: points.size() == contactMirrorCount + 2 and `rayLine` shows exactly those points.
// Two mirrors facing each other would reflect without end; a frame traces at most
// MAX_REFLECTIONS mirrors, and the beam ends at the mirror after the last one.
class LaserDuck : public GameItem {
  public:
    static constexpr int MAX_REFLECTIONS = 16;

    engine::Ref<engine::LineRenderer> rayLine;
    // Optional: a wider, softer line drawn under the beam along the same points (the glow).
    engine::Ref<engine::LineRenderer> glowLine;
    engine::Ref<engine::Transform> display;
    engine::Ref<engine::Transform> eyePoint;
    engine::Ref<engine::Transform> deadFXPoint;
    engine::Ref<engine::ParticleEffect> sparkFX;
    float RAYCAST_LENGTH = 10;

    template <class V>
    void Reflect(V& v) {
        v("rayLine", rayLine);
        v("glowLine", glowLine);
        v("display", display);
        v("eyePoint", eyePoint);
        v("deadFXPoint", deadFXPoint);
        v("sparkFX", sparkFX);
        v("RAYCAST_LENGTH", RAYCAST_LENGTH);
    }

    void BeginGame() override;
    void UpdateGame(float dt) override;
    void TriggerDead();

    const std::vector<engine::Vec3>& GetPoints() const { return points; }
    int GetContactMirrorCount() const { return contactMirrorCount; }

  protected:
    void OnCreate() override;

  private:
    // Traces one segment of the beam; false when the beam was stopped (this duck was hit).
    bool Trace(const engine::Vec3& origin, const engine::Vec3& direction, const engine::GameObject* ignored);
    void SetEndPoint(const engine::Vec3& p);
    void AddPoint(const engine::Vec3& p);
    void FinishWithSparks();
    void ShowPoints();
    static void PlayImpact();

    int layerMask = 0;
    int characterLayer = -1;
    int obstacleLayer = -1;
    std::vector<engine::Vec3> points;
    int latestIndex = 1;
    int contactMirrorCount = 0;
};

}  // namespace BoltfallGame
