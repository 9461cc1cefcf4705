#pragma once

#include <cstdint>

#include "engine/anim/Animator.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "src/game/characters/CharacterTemplate.h"
#include "src/game/characters/EmojiHandler.h"
#include "src/game/framework/GameItem.h"
#include "src/game/mechanics/Toilet.h"

namespace BoltfallGame {

// Roles of the level's figures. The numeric order matters: an animal beats every lower role.
enum class ROLE : std::int32_t { GIRL = 0, BAD_BOY = 1, MAIN_CHAR = 2, ANIMAL = 3, TIGER = 4, BEAR = 5 };
ENGINE_ENUM_NAMES(ROLE, {"GIRL", ROLE::GIRL}, {"BAD_BOY", ROLE::BAD_BOY}, {"MAIN_CHAR", ROLE::MAIN_CHAR},
                  {"ANIMAL", ROLE::ANIMAL}, {"TIGER", ROLE::TIGER}, {"BEAR", ROLE::BEAR})

// Base of every person and animal of a level: the shared state machine, walking with reversal and
// falling, sight to both sides, contacts by layer, deaths and the outcome lock.
//
// States and what enters them here (subclasses and other items add their own triggers):
//   begin      -> TIE_UP (hanging) | CHAIR_TIED | WALK (speed > 0) | IDLE
//   IDLE, WALK -> FALL on any descent in a fixed step
//   FALL       -> the state before the fall after MAX_CHECKER + 1 non-descending steps in a row
//   any        -> DEAD (hazards, lava, gas, heavy obstacles); DEAD is final
// Invariants: `direction` is always (1,0) or (-1,0); while `isWaitingLose` is set no state change
// is accepted (the loss this character started plays out undisturbed).
class Character : public GameItem {
  public:
    enum class TIED_STATE : std::int32_t { NONE = 0, HANGING_TIED = 1, CHAIR_TIED = 2 };
    enum class STATE : std::int32_t {
        NONE = 0,
        IDLE = 1,
        WALK = 2,
        FALL = 3,
        WIN = 4,
        ATTACK = 5,
        CHASING = 6,
        DETECTED = 7,
        DEAD = 8,
        FLUSHING = 9,
        PICK_UP = 10,
        DANCE = 11,
        SLAP = 12,
        BEING_SLAP = 13,
        GIVE = 14,
        GRAB = 15,
        IN_PAIN = 16,
        PANIC = 17,
        TIE_UP = 18,
        EXIT_DOOR = 19,
        FREEZE = 20,
        CHAIR_TIED = 21,
    };

    static constexpr const char* GROUND_LAYER = "Ground";
    static constexpr const char* CHARACTER_LAYER = "Character";
    static constexpr const char* DEADZONE_LAYER = "DeadZone";
    static constexpr const char* ITEM_LAYER = "Item";
    static constexpr const char* GHOST_LAYER = "Ghost";
    static constexpr float FLUSH_TIMER = 0.5f;
    static constexpr int MAX_CHECKER = 5;
    // Length of each sight ray.
    static constexpr float SIGHT_DISTANCE = 10.f;
    // Progress along the walking direction at or below which a step counts as blocked.
    static constexpr float BLOCKED_PROGRESS = 0.005f;
    // An anvil or a rock moving faster than this (units per second) kills whoever it touches.
    static constexpr float DEADLY_OBSTACLE_SPEED = 2.5f;

    engine::Ref<engine::Rigidbody2D> body;
    engine::Ref<engine::Transform> leftPosition;
    engine::Ref<engine::Transform> rightPosition;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Transform> deadFXPoint;
    engine::Ref<engine::BoxCollider2D> groundCheckCol;
    engine::Ref<engine::BoxCollider2D> deadCol;
    engine::Ref<EmojiHandler> emojiHandler;
    TIED_STATE tieState = TIED_STATE::NONE;
    float speed = 1;
    engine::Vec2 direction{1, 0};
    engine::Ref<engine::Transform> display;
    float startSpeed = 0.5f;

    template <class V>
    void Reflect(V& v) {
        v("body", body);
        v("leftPosition", leftPosition);
        v("rightPosition", rightPosition);
        v("animator", animator);
        v("deadFXPoint", deadFXPoint);
        v("groundCheckCol", groundCheckCol);
        v("deadCol", deadCol);
        v("emojiHandler", emojiHandler);
        v("tieState", tieState);
        v("speed", speed);
        v("direction", direction);
        v("display", display);
        v("startSpeed", startSpeed);
    }

    float Speed() const { return speed; }
    void SetSpeed(float s) { speed = s; }
    STATE GetState() const { return state; }
    STATE GetLastState() const { return lastState; }
    bool IsTiedUp() const { return tieState != TIED_STATE::NONE; }
    bool IsWaitingLose() const { return isWaitingLose; }
    engine::Quat GetNextRotation() const { return nextRotation; }
    CharacterTemplate* GetCharacterTemplate() const { return _characterTemplate.Get(); }

    // Level loop.
    void OnCreate() override;
    void BeginGame() override;
    void EndGame() override;
    void FixedUpdateGame(float dt) override;
    void LateUpdateGame(float dt) override;
    // Turning runs every frame, also while the run is not on.
    void OnUpdate() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    virtual ROLE GetRole() const { return ROLE::GIRL; }
    virtual int GetLayerMask();
    // A pin started moving.
    virtual void TriggerPinRunning() {}
    // A pin arrived; the map may have changed under the character.
    virtual void TriggerPinFinish() {}
    virtual void LookAtPos(const engine::Vec3& position);
    virtual void TriggerHitOtherCharacter(Character* other) {}
    virtual void TriggerHitDeadZone();
    virtual void TriggerHitEndPoint(engine::Transform* obj) {}
    virtual void TriggerSlap() { SetState(STATE::SLAP); }
    virtual void TriggerDetected() { SetState(STATE::DETECTED); }
    virtual void TriggerPain();
    virtual void TriggerPanic() { SetState(STATE::PANIC); }
    virtual void TriggerDead();
    virtual void TurnIntoOtherThing();
    virtual void TriggerScare() { SetState(STATE::IDLE); }
    virtual void TriggerWin() { SetState(STATE::WIN); }
    virtual bool CheckHitTarget(engine::GameObject* target) { return false; }
    virtual bool CanRayCast() const;
    // Look both ways for a target.
    virtual void ForceRayCastBothSide();
    virtual bool IsFalling() const { return state == STATE::FALL; }
    virtual bool IsAttacking() const { return state == STATE::ATTACK; }
    virtual bool IsDead() const;
    virtual bool TriggerPinAction() { return false; }
    virtual void SetState(STATE s);

    // Deaths by the fire and freeze guns: each runs once per character and ends in TriggerDead.
    void TriggerOnFire();
    void TriggerOnFreeze();
    bool IsOnFire() const { return isOnFire; }
    bool IsOnFreeze() const { return isOnFreeze; }

    void TriggerUnTieFromChair();
    void TriggerUnTie(const engine::Vec2& velocity);
    void TransportTo(const engine::Vec3& newPos);
    void SetNextRotation(const engine::Quat& q) { nextRotation = q; }

  protected:
    // nextRotation = the look rotation along `forward` with world up as up.
    void Face(const engine::Vec3& forward);
    void FaceCamera() { Face({0, 0, -1}); }
    // Enables the dead collider, disables the ground one and moves the object to "Ghost".
    void SwitchToDeathCollider();
    void Trigger(const char* name);
    void ResetTrigger(const char* name);

    STATE state = STATE::NONE;
    STATE lastState = STATE::NONE;
    engine::Vec2 lastPos{0, 0};
    engine::Vec3 localScale{1, 1, 1};
    int groundLayer = -1, characterLayer = -1, girlCharacterLayer = -1, safeAreaLayer = -1,
        deadZoneLayer = -1, waterLayer = -1, gasLayer = -1, obstacleLayer = -1;
    int raycastMask = -1;
    bool isGameBegin = false;
    float ticker = 0;
    engine::Quat nextRotation{1, 0, 0, 0};
    engine::Ref<CharacterTemplate> _characterTemplate;
    bool isOnFire = false, isOnFreeze = false;
    int goUpChecker = 0;
    float nextGravityScale = 1;
    engine::Ref<Toilet> hitObstacle;  // the toilet flushing this character
    bool isWaitingLose = false;

  private:
    void Move(float dt);
    // A heavy obstacle kills while it moves fast; a free toilet flushes.
    void HitObstacle(engine::GameObject& obj);
    engine::Routine Burn();
    engine::Routine Freeze();
    void CastSight(engine::Transform* origin, const engine::Vec2& towards, bool& found);
};

ENGINE_ENUM_NAMES(Character::TIED_STATE, {"NONE", Character::TIED_STATE::NONE},
                  {"HANGING_TIED", Character::TIED_STATE::HANGING_TIED},
                  {"CHAIR_TIED", Character::TIED_STATE::CHAIR_TIED})

}  // namespace BoltfallGame
