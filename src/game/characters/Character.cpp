/*
 * Runs a figure from the begin of a level to its death: SetState records the new state and starts
 * its emoji and animation, and the fixed step then moves, drops or shrinks the figure according to
 * that state. Contacts and sight feed back into it, through SetState or through virtual reactions
 * that subclasses fill in. Walking and falling both compare the position with lastPos, so whatever
 * relocates a walking figure has to keep lastPos in step. Facing is separate: logic sets
 * nextRotation at once and OnUpdate eases the model towards it.
 */
#include "src/game/characters/Character.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Clock.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProjectSettings.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "src/core/HapticFeedback.h"
#include "src/core/SoundSystem.h"
#include "src/game/characters/CharacterTemplate.h"
#include "src/game/characters/EmojiHandler.h"
#include "src/game/mechanics/DropItem.h"
#include "src/game/mechanics/ObstacleItem.h"
#include "src/game/mechanics/Toilet.h"

namespace BoltfallGame {

// Levels bind a rope's cut event to the character hanging from it.
ENGINE_REGISTER_METHOD(Character, TriggerUnTie);

using EMOJI = EmojiHandler::EMOJI;
using Water2D::DROP_TYPE;

// Both targets start from the scene's own values: OnUpdate turns the model even before the run
// begins, so without them it would swing towards the default rotation, and LateUpdateGame would
// force a gravity scale of 1.
void Character::OnCreate() {
    GameItem::OnCreate();
    if (display) nextRotation = display->rotation();
    if (body) nextGravityScale = body->gravityScale();
}

void Character::BeginGame() {
    GameItem::BeginGame();
    groundLayer = engine::LayerMask::NameToLayer(GROUND_LAYER);
    characterLayer = engine::LayerMask::NameToLayer(CHARACTER_LAYER);
    girlCharacterLayer = engine::LayerMask::NameToLayer(ITEM_LAYER);
    safeAreaLayer = engine::LayerMask::NameToLayer("EndPoint");
    deadZoneLayer = engine::LayerMask::NameToLayer(DEADZONE_LAYER);
    waterLayer = engine::LayerMask::NameToLayer("Water");
    gasLayer = engine::LayerMask::NameToLayer("Gas");
    obstacleLayer = engine::LayerMask::NameToLayer("Obstacle");

    const engine::Vec3 p = transform().position();
    lastPos = {p.x, p.y};
    localScale = transform().localScale();
    _characterTemplate = animator ? animator->GetComponent<CharacterTemplate>() : nullptr;

    switch (tieState) {
        case TIED_STATE::HANGING_TIED:
            FaceCamera();
            SetState(STATE::TIE_UP);
            break;
        case TIED_STATE::CHAIR_TIED:
            FaceCamera();
            SetState(STATE::CHAIR_TIED);
            break;
        case TIED_STATE::NONE:
            if (speed > 0) {
                Face({direction.x, direction.y, 0});
                SetState(STATE::WALK);
            } else {
                FaceCamera();
                SetState(STATE::IDLE);
            }
            break;
    }
    // Set last, so contacts are ignored until the layer numbers and the first state are in place.
    isGameBegin = true;
}

void Character::EndGame() {
    GameItem::EndGame();
    isGameBegin = false;
}

// ---- state changes -------------------------------------------------------------------------------

void Character::SetState(STATE s) {
    if (s == state || state == STATE::DEAD || isWaitingLose) return;
    // The first state has no predecessor and becomes its own: a walker begins with both fields at
    // WALK. Later, going from WALK to FALL leaves WALK here, which is what a landing returns to.
    lastState = state == STATE::NONE ? s : state;
    state = s;

    auto emoji = [&](EMOJI e) {
        if (emojiHandler) emojiHandler->TriggerEmoji(e);
    };
    // A hanging or seated figure must not be pulled down by gravity, which a kinematic body
    // ignores; a static body is left as it is. The untie methods make the body dynamic again.
    auto makeKinematicIfDynamic = [&] {
        if (body && body->bodyType() == engine::RigidbodyType2D::Dynamic)
            body->SetBodyType(engine::RigidbodyType2D::Kinematic);
    };
    switch (s) {
        case STATE::NONE:
        case STATE::FALL:
        case STATE::FREEZE:
            break;
        case STATE::IDLE:
            Trigger("idle");
            break;
        case STATE::WALK:
            ResetTrigger("idle");
            Trigger("walk");
            break;
        case STATE::WIN:
            emoji(EMOJI::IN_LOVE);
            Trigger("win");
            break;
        case STATE::ATTACK:
            // The lock is set after the state was stored, so this attack is accepted and later
            // changes are refused. Without an animator an attack does not lock.
            if (animator) isWaitingLose = true;
            ResetTrigger("walk");
            Trigger("attack");
            break;
        case STATE::CHASING:
            emoji(EMOJI::HAPPY);
            Trigger("run");
            break;
        case STATE::DETECTED:
            emoji(EMOJI::AWWW);
            Trigger("detect");
            break;
        case STATE::DEAD:
            emoji(EMOJI::AWWW);
            Trigger("die");
            break;
        case STATE::FLUSHING:
            emoji(EMOJI::AWWW);
            ticker = 0;
            if (hitObstacle && hitObstacle->flushPoint)
                transform().SetPosition(hitObstacle->flushPoint->position());
            Trigger("idle");
            Zandor::HapticFeedback::Generate(Zandor::UIFeedbackType::ImpactMedium);
            break;
        case STATE::PICK_UP:
            emoji(EMOJI::HAPPY);
            Trigger("pick");
            break;
        case STATE::DANCE:
            emoji(EMOJI::HAPPY);
            Trigger("dance");
            break;
        case STATE::SLAP:
            emoji(EMOJI::ANGRY);
            Trigger("slap");
            break;
        case STATE::BEING_SLAP:
            emoji(EMOJI::SAD);
            Trigger("beingSlap");
            break;
        case STATE::GIVE:
            emoji(EMOJI::IN_LOVE);
            Trigger("give");
            break;
        case STATE::GRAB:
            isWaitingLose = true;
            Trigger("grab");
            break;
        case STATE::IN_PAIN:
            emoji(EMOJI::AWWW);
            Trigger("pain");
            break;
        case STATE::PANIC:
            emoji(EMOJI::AWWW);
            speed = startSpeed * 4;
            Trigger("panic");
            break;
        case STATE::TIE_UP:
            emoji(EMOJI::SAD);
            makeKinematicIfDynamic();
            Trigger("tieUp");
            break;
        case STATE::EXIT_DOOR:
            emoji(EMOJI::HAPPY);
            if (body) body->SetBodyType(engine::RigidbodyType2D::Static);
            Trigger("walk");
            break;
        case STATE::CHAIR_TIED:
            emoji(EMOJI::SAD);
            makeKinematicIfDynamic();
            Trigger("tieChair");
            break;
    }
}

void Character::Trigger(const char* name) {
    if (animator) animator->SetTrigger(name);
}

void Character::ResetTrigger(const char* name) {
    if (animator) animator->ResetTrigger(name);
}

// ---- movement ------------------------------------------------------------------------------------

void Character::FixedUpdateGame(float dt) {
    GameItem::FixedUpdateGame(dt);
    if (!gameObject().activeInHierarchy()) return;
    switch (state) {
        case STATE::IDLE: {
            const engine::Vec3 p = transform().position();
            if (lastPos.y > p.y) SetState(STATE::FALL);
            lastPos = {p.x, p.y};
            break;
        }
        case STATE::WALK:
        case STATE::FALL:
        case STATE::CHASING:
        case STATE::PANIC:
            Move(dt);
            break;
        case STATE::FLUSHING:
            if (ticker < FLUSH_TIMER) {
                ticker += dt;
                if (ticker >= FLUSH_TIMER) {
                    // Holding ticker at the limit closes the outer branch, so the end of the flush
                    // runs once. The toilet is hidden and let go after the figure's own exit.
                    ticker = FLUSH_TIMER;
                    TriggerHitDeadZone();
                    if (hitObstacle) {
                        hitObstacle->Hide();
                        hitObstacle = nullptr;
                    }
                } else {
                    const float t = ticker / FLUSH_TIMER;
                    // The scale falls quickly at first and slowly at the end: at 0.25 s t is 0.5
                    // and s is 0.25, at 0.4 s t is 0.8 and s is 0.04.
                    const float s = (1 - t) * (1 - t);
                    transform().SetLocalScale({s, s, s});
                }
            }
            break;
        default:
            break;
    }
}

void Character::Move(float dt) {
    transform().Translate(engine::Vec3(direction.x, direction.y, 0) * speed * dt);
    const engine::Vec3 p = transform().position();
    const engine::Vec2 newPos{p.x, p.y};
    // lastPos was taken after the previous step's own translation, so delta is this translation
    // plus whatever physics did in between.
    const engine::Vec2 delta = newPos - lastPos;
    // At speed 1 and a step of 0.02 s, free walking gains 0.02, but a wall that pushed the figure
    // back by 0.018 leaves 0.002 and it turns round. Speed times dt has to stay above the limit,
    // or free walking would count as blocked too. Speed 0 is left out because it makes no progress
    // of its own.
    if (speed != 0 && glm::dot(delta, direction) <= BLOCKED_PROGRESS) {
        direction = -direction;
        Face({direction.x, direction.y, 0});
    }
    if (state == STATE::WALK && newPos.y < lastPos.y) {
        lastState = STATE::WALK;
        SetState(STATE::FALL);
    } else if (state == STATE::FALL) {
        if (newPos.y >= lastPos.y) {
            // Counting from 0, steps one to five only count and the sixth lands. One lower step in
            // between sets the count back, so a brief stop in the air is not taken for ground.
            if (++goUpChecker > MAX_CHECKER) {
                SetState(lastState);
                if (game) game->TriggerPinAction();
            }
        } else {
            goUpChecker = 0;
        }
    }
    lastPos = newPos;
}

void Character::LateUpdateGame(float dt) {
    GameItem::LateUpdateGame(dt);
    // A changed nextGravityScale waits until the fall is over and the body is dynamic.
    if (state == STATE::FALL || !body) return;
    if (body->gravityScale() != nextGravityScale && body->bodyType() == engine::RigidbodyType2D::Dynamic)
        body->SetGravityScale(nextGravityScale);
}

void Character::OnUpdate() {
    if (!display) return;
    const engine::Quat current = display->rotation();
    if (current == nextRotation) return;
    // Each frame covers a share of the angle left, not a fixed angle: 0.2 of it at 0.02 s. From
    // 0.1 s on, the clamp makes the model arrive in one frame.
    const float t = glm::clamp(engine::Time::deltaTime() * 10.f, 0.f, 1.f);
    display->SetRotation(glm::slerp(current, nextRotation, t));
}

// ---- facing and sight ----------------------------------------------------------------------------

void Character::Face(const engine::Vec3& forward) {
    nextRotation = glm::quatLookAtLH(glm::normalize(forward), engine::Vec3(0, 1, 0));
}

void Character::LookAtPos(const engine::Vec3& position) {
    const float x = transform().position().x;
    if (position.x < x) {
        direction = {-1, 0};
        Face({-1, 0, 0});
    } else if (position.x > x) {
        direction = {1, 0};
        Face({1, 0, 0});
    }
}

int Character::GetLayerMask() {
    // Built on first use, with -1 meaning not built yet. Ground and pins are in the mask so that
    // they stop the ray: a figure behind them is not seen.
    if (raycastMask == -1)
        raycastMask =
            static_cast<int>(engine::LayerMask::GetMask({GROUND_LAYER, CHARACTER_LAYER, "PinBody"}));
    return raycastMask;
}

bool Character::CanRayCast() const {
    return !isDeleted && (state == STATE::IDLE || state == STATE::WALK);
}

void Character::ForceRayCastBothSide() {
    if (!CanRayCast()) return;
    // The state is tested once, before both casts, so a reaction to the right does not cancel the
    // look to the left unless CheckHitTarget returned true.
    bool found = false;
    CastSight(rightPosition.Get(), {1, 0}, found);
    if (!found) CastSight(leftPosition.Get(), {-1, 0}, found);
}

void Character::CastSight(engine::Transform* origin, const engine::Vec2& towards, bool& found) {
    if (!origin) return;
    const engine::Vec3 o = origin->position();
    const engine::RaycastHit2D hit = engine::Physics2D::Raycast({o.x, o.y}, towards, SIGHT_DISTANCE,
                                                                static_cast<std::uint32_t>(GetLayerMask()));
    if (!hit || !hit.gameObject || hit.gameObject->scene() != gameObject().scene()) return;
    // Sight names the figure, not the collider part of it that the ray met.
    engine::GameObject* target = hit.gameObject;
    if (hit.rigidbody) target = &hit.rigidbody->gameObject();
    found = CheckHitTarget(target);
}

// ---- deaths and contacts -------------------------------------------------------------------------

bool Character::IsDead() const {
    // Wider than STATE::DEAD: a figure that is panicking, freezing or has locked the outcome by a
    // grab counts as dead too.
    return state == STATE::DEAD || state == STATE::IN_PAIN || state == STATE::PANIC ||
           state == STATE::FREEZE || isWaitingLose;
}

void Character::SwitchToDeathCollider() {
    if (deadCol) deadCol->SetEnabled(true);
    if (groundCheckCol) groundCheckCol->SetEnabled(false);
    // On "Ghost" the object itself is outside the mask built in GetLayerMask and matches neither
    // character layer in OnTriggerEnter2D, so others stop reacting to it as a figure.
    gameObject().SetLayer(engine::LayerMask::NameToLayer(GHOST_LAYER));
}

void Character::TriggerDead() {
    SetState(STATE::DEAD);
    SwitchToDeathCollider();
}

void Character::TriggerPain() {
    SetState(STATE::IN_PAIN);
    SwitchToDeathCollider();
}

void Character::TriggerHitDeadZone() {
    gameObject().SetActive(false);
}

void Character::TurnIntoOtherThing() {
    gameObject().SetActive(false);
    Delete();
}

void Character::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!isGameBegin) return;
    engine::GameObject& obj = other.gameObject();
    // A tied figure takes no contacts until it is untied, and a burning or freezing one already
    // has its death on the way.
    if (obj.scene() != gameObject().scene() || state == STATE::FLUSHING || tieState != TIED_STATE::NONE ||
        isOnFire || isOnFreeze)
        return;
    const int layer = obj.layer();
    if (layer == deadZoneLayer) {
        TriggerHitDeadZone();
    } else if (layer == characterLayer || layer == girlCharacterLayer) {
        // A figure's parts carry no Character of their own: the figure is the body's object.
        engine::GameObject* owner =
            other.attachedRigidbody() ? &other.attachedRigidbody()->gameObject() : &obj;
        if (auto* c = owner->GetComponent<Character>(); c && c != this) TriggerHitOtherCharacter(c);
    } else if (layer == safeAreaLayer) {
        TriggerHitEndPoint(&obj.transform());
    } else if (layer == obstacleLayer) {
        HitObstacle(obj);
    } else if (layer == waterLayer || layer == gasLayer) {
        auto* drop = obj.GetComponent<Water2D::DropItem>();
        if (!drop) return;
        if (drop->dropType == DROP_TYPE::GAS) {
            TriggerDead();
        } else if (drop->dropType == DROP_TYPE::LAVA) {
            TriggerDead();
            if (game) game->GenerateSmokeFXAt(transform().position());
        }
    }
}

void Character::HitObstacle(engine::GameObject& obj) {
    auto* obstacle = obj.GetComponentInParent<ObstacleItem>();
    if (!obstacle) return;
    if (obstacle->Type == OBSTACLE_TYPE::TOILET) {
        auto* toilet = dynamic_cast<Toilet*>(obstacle);
        if (!toilet || toilet->IsOccupied()) return;
        // Must be set before SetState, because entering FLUSHING moves the figure to this toilet's
        // flush point.
        hitObstacle = toilet;
        toilet->SetOccupied(true);
        SetState(STATE::FLUSHING);
        return;
    }
    // Only the size of the velocity matters: (2,1) is about 2.24 and harmless, (2,2) about 2.83
    // and deadly, and exactly 2.5 is still harmless.
    if (!obstacle->body || glm::length(obstacle->body->velocity()) <= DEADLY_OBSTACLE_SPEED) return;
    if (auto* sound = Zandor::SoundSystem::Instance()) {
        if (obstacle->Type == OBSTACLE_TYPE::ANVIL)
            sound->PlaySFX(Zandor::ExSoundIDs::SFX_ANVIL);
        else
            sound->PlayRandomSFX(Zandor::ExSoundIDs::SFX_IMPACT_HARD_1,
                                 Zandor::ExSoundIDs::SFX_IMPACT_HARD_3);
    }
    if (game && deadFXPoint) game->GenerateHitFXAt(deadFXPoint->position());
    TriggerDead();
}

// ---- fire and freeze -----------------------------------------------------------------------------

void Character::TriggerOnFire() {
    if (isOnFire) return;
    isOnFire = true;
    if (_characterTemplate) _characterTemplate->SetFace(CharacterTemplate::FaceID::FIRE);
    StartRoutine(Burn());
}

engine::Routine Character::Burn() {
    // The flailing is only shown: the state stays what it was until the death.
    Trigger("panic");
    co_await engine::WaitSeconds(0.5f);
    TriggerDead();
}

void Character::TriggerOnFreeze() {
    if (isOnFreeze) return;
    isOnFreeze = true;
    StartRoutine(Freeze());
}

engine::Routine Character::Freeze() {
    SetState(STATE::FREEZE);
    co_await engine::WaitSeconds(0.3f);
    if (animator) animator->speed = 0;
    co_await engine::WaitSeconds(0.5f);
    TriggerDead();
    // Death comes 0.8 s after the freeze began. The animator, stopped since 0.3 s, has to run
    // again for the death animation to play.
    if (animator) animator->speed = 1;
}

// ---- tied characters and teleporting -------------------------------------------------------------

void Character::TriggerUnTie(const engine::Vec2& velocity) {
    if (state != STATE::TIE_UP) return;
    if (body) {
        body->SetBodyType(engine::RigidbodyType2D::Dynamic);
        body->SetVelocity(velocity);
    }
    tieState = TIED_STATE::NONE;
    if (game) game->SetCharacterParent(&transform());
    SetState(STATE::FALL);
    // Has to follow SetState, which has just stored TIE_UP here; the landing would otherwise
    // return the figure to its hanging state.
    lastState = speed > 0 ? STATE::WALK : STATE::IDLE;
}

void Character::TriggerUnTieFromChair() {
    if (state != STATE::CHAIR_TIED) return;
    if (body) body->SetBodyType(engine::RigidbodyType2D::Dynamic);
    tieState = TIED_STATE::NONE;
    SetState(STATE::IDLE);
    // Needs the IDLE state set just before, since CanRayCast refuses a seated figure.
    ForceRayCastBothSide();
}

void Character::TransportTo(const engine::Vec3& newPos) {
    // Without this the next step would take the jump for walking: going from x 5 to x 1 while
    // facing right gives a progress of about -4 and turns the figure, and a lower target starts a
    // fall.
    lastPos = {newPos.x, newPos.y};
    transform().SetPosition(newPos);
}

}  // namespace BoltfallGame
