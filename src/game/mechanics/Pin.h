#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/input/PointerEventData.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "src/game/framework/GameItem.h"
#include "src/game/mechanics/PinShape.h"

namespace engine {
class Renderer;
}

namespace BoltfallGame {

// A pullable pin: a kinematic rod on the layer "PinBody" that the player drags along its axis.
// Dragged half a unit outwards, or released (or clicked) while its path is free, it slides on its
// own to its target point in MOVE_TIMER seconds. A pin whose path another pin blocks is LOCKED: a
// press only shakes its knot and clanks, until a re-test (after any pin arrived) finds the way
// free. An elevator pin reverses on arrival and can be pushed back the way it came. A pin that
// touches another pin eases back to its rest position.
//
//   state       | how it is entered                                  | leaves for
//   ------------+----------------------------------------------------+----------------------------
//   NONE        | creation                                           | ACTIVE / LOCKED at begin
//   ACTIVE      | begin, re-test, end of GO_BACK, after SWITCH_DIR    | RUNNING, LOCKED, GO_BACK
//   LOCKED      | begin, re-test with the path blocked               | ACTIVE on a free re-test
//   RUNNING     | drag past MAX_DISTANCE, release or click when free | DONE / SWITCH_DIR, GO_BACK
//   DONE        | arrival of a normal pin (inert)                    | GO_BACK on a pin contact
//   GO_BACK     | click while blocked, contact with another pin      | ACTIVE after GOBACK_TIMER
//   SWITCH_DIR  | arrival of an elevator pin (passes on at once)     | ACTIVE
//
// Invariant: `direction` is the unit vector from `defaultPos` to `destinationPos`; the body moves
// only through kinematic position requests.
class Pin : public GameItem {
  public:
    enum class STATE : std::int32_t {
        NONE = -1,
        ACTIVE = 0,
        LOCKED = 1,
        DONE = 2,
        RUNNING = 3,
        GO_BACK = 4,
        SWITCH_DIR = 5
    };

    static constexpr float ROTATE_RATE = 10;
    static constexpr float GOBACK_TIMER = 0.25f;
    static constexpr float offset = 0.6f;
    static constexpr float MAX_DISTANCE = 0.5f;
    static constexpr float SHAKE_TIME = 0.25f;
    static constexpr float SHAKE_RANGE = 0.25f;

    bool canOverlap = false;
    bool IsElevator = true;
    engine::Ref<engine::Transform> knot;
    std::vector<engine::Color> knotColors;  // arrow colour: 0 ACTIVE, 1 LOCKED, 2 DONE
    engine::Ref<engine::Rigidbody2D> body;
    engine::Ref<engine::Transform> startPin;  // its first child marks the front tip
    engine::Ref<engine::Transform> middlePin;
    engine::Ref<engine::Transform> endPin;
    engine::Ref<PinShape> pinShape;
    engine::Ref<engine::Transform> targetPoint;
    float MOVE_TIMER = 0.5f;
    std::vector<engine::Ref<engine::Renderer>> BodyRender;
    std::vector<engine::Ref<engine::Renderer>> CircleRender;
    float RaycastLength = 5;
    // Shown only while LOCKED: a shape cue beside the colour, for players who cannot tell the
    // state colours apart. Optional.
    engine::Ref<engine::GameObject> lockedBadge;

    template <class V>
    void Reflect(V& v) {
        v("canOverlap", canOverlap);
        v("IsElevator", IsElevator);
        v("knot", knot);
        v("knotColors", knotColors);
        v("body", body);
        v("startPin", startPin);
        v("middlePin", middlePin);
        v("endPin", endPin);
        v("pinShape", pinShape);
        v("targetPoint", targetPoint);
        v("MOVE_TIMER", MOVE_TIMER);
        v("BodyRender", BodyRender);
        v("CircleRender", CircleRender);
        v("RaycastLength", RaycastLength);
        v("lockedBadge", lockedBadge);
    }

    // Pointer handlers, bound in the pin template to the press, drag, release and click of the
    // pin. Anything but a pointer event (nullptr) is ignored; every pointer id is accepted.
    void OnPointerDown(engine::PointerEventData* data);
    void OnDrag(engine::PointerEventData* data);
    void OnPointerUp(engine::PointerEventData* data);
    void OnClick(engine::PointerEventData* data);

    // Re-test the path: an ACTIVE pin whose path became blocked locks, a LOCKED one whose path
    // became free unlocks. Called by the level controller after any pin arrived or reversed.
    virtual void TriggerUnlocked();
    void TriggerLocked() {}
    virtual bool HasBlockedTarget();
    // Whether the hits contain a body other than this pin's own.
    bool IsHit(const std::vector<engine::RaycastHit2D>& hits) const;

    STATE GetState() const { return state; }
    engine::Vec3 GetDefaultPos() const { return defaultPos; }
    engine::Vec3 GetDestinationPos() const { return destinationPos; }
    engine::Vec3 GetDirection() const { return direction; }
    bool IsShaking() const { return shakingRoutine.IsRunning(); }
    bool IsTouchDown() const { return isTouchDown; }

    void BeginGame() override;
    void UpdateGame(float dt) override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

  protected:
    void OnDestroy() override;
    // Casts on "PinBody" only; true when a body other than this pin's own is hit.
    bool CastBlocked(const engine::Vec3& from, const engine::Vec3& along, float length) const;

    engine::Vec3 defaultPos{0, 0, 0};
    engine::Vec3 currentPos{0, 0, 0};
    engine::Vec3 destinationPos{0, 0, 0};
    float ticker = 0;
    int colliderLayer = -1;
    float blockedDistance = 0;
    engine::Vec3 direction{0, 0, 0};

  private:
    void SetState(STATE newState);
    void UpdateArrowDirection();
    void UpdateArrowRotation(float dt);
    void SetArrowColor(int entry);
    void ShowArrow();
    void MoveBody(const engine::Vec3& to);
    void StartRunning();

    engine::Quat nextArrowDirection{1, 0, 0, 0};
    STATE state = STATE::NONE;
    engine::RoutineHandle shakingRoutine;
    bool isTouchDown = false;
    float startDot = 0;
    float nextDot = 0;
    bool ready_ = false;  // begun with a target point; an unready pin ignores the player
};

ENGINE_ENUM_NAMES(Pin::STATE, {"NONE", Pin::STATE::NONE}, {"ACTIVE", Pin::STATE::ACTIVE},
                  {"LOCKED", Pin::STATE::LOCKED}, {"DONE", Pin::STATE::DONE},
                  {"RUNNING", Pin::STATE::RUNNING}, {"GO_BACK", Pin::STATE::GO_BACK},
                  {"SWITCH_DIR", Pin::STATE::SWITCH_DIR})

}  // namespace BoltfallGame
