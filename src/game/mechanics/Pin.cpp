#include "src/game/mechanics/Pin.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldIO.h"
#include "engine/core/ProjectSettings.h"
#include "engine/physics/Collider2D.h"
#include "src/core/HapticFeedback.h"
#include "src/core/Logger.h"
#include "src/core/SoundSystem.h"
#include "src/core/Utils.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(Pin, "Pin");
ENGINE_REGISTER_METHOD(Pin, OnPointerDown);
ENGINE_REGISTER_METHOD(Pin, OnDrag);
ENGINE_REGISTER_METHOD(Pin, OnPointerUp);
ENGINE_REGISTER_METHOD(Pin, OnClick);
ENGINE_REGISTER_METHOD(Pin, TriggerUnlocked);

namespace {
constexpr const char* TAG = "[Pin]";

// A level played without the sound system (a tool, a test) is simply silent.
void PlaySound(Zandor::ExSoundIDs id) {
    if (Zandor::SoundSystem* sound = Zandor::SoundSystem::Instance()) sound->PlaySFX(id);
}

engine::Vec3 Normalized(const engine::Vec3& v) {
    const float len = glm::length(v);
    return len > 1e-6f ? v / len : engine::Vec3(0);
}

engine::Vec2 Xy(const engine::Vec3& v) {
    return {v.x, v.y};
}
}  // namespace

void Pin::BeginGame() {
    GameItem::BeginGame();
    if (!targetPoint) {
        Zandor::Logger::Error("'" + gameObject().Path() + "' has no target point; it cannot be pulled", TAG);
        return;
    }
    const engine::Vec3 origin = transform().position();
    const engine::Vec3 target = targetPoint->position();
    // Rays longer than the way to the end point would lock the pin on pins beyond it.
    RaycastLength = std::min(RaycastLength, glm::length(Xy(target) - Xy(origin)));
    defaultPos = origin;
    destinationPos = target;
    direction = Normalized(destinationPos - defaultPos);
    UpdateArrowDirection();
    colliderLayer = engine::LayerMask::NameToLayer("PinBody");
    ready_ = true;
    SetState(HasBlockedTarget() ? STATE::LOCKED : STATE::ACTIVE);
}

void Pin::OnDestroy() {
    GameItem::OnDestroy();
    knotColors.clear();
}

// ---- state -------------------------------------------------------------------------------------

void Pin::SetState(STATE newState) {
    if (newState == state) return;
    state = newState;
    if (engine::GameObject* badge = lockedBadge.Get()) badge->SetActive(state == STATE::LOCKED);
    switch (state) {
        case STATE::ACTIVE:
            ShowArrow();
            SetArrowColor(0);
            break;
        case STATE::LOCKED:
            ShowArrow();
            SetArrowColor(1);
            break;
        case STATE::DONE:
            if (pinShape)
                if (engine::Transform* arrow = pinShape->Arrow()) arrow->gameObject().SetActive(false);
            SetArrowColor(2);
            if (game) game->TriggerPinAction();
            break;
        case STATE::RUNNING:
            ticker = 0;
            Zandor::HapticFeedback::Generate(Zandor::UIFeedbackType::ImpactLight);
            PlaySound(Zandor::ExSoundIDs::SFX_POP_BUBBLE);
            if (game) {
                game->DismissTutorial();
                game->TriggerPinRunning();
            }
            break;
        case STATE::GO_BACK:
            ticker = 0;
            currentPos = transform().position();
            isTouchDown = false;
            break;
        case STATE::SWITCH_DIR:
            std::swap(defaultPos, destinationPos);
            direction = Normalized(destinationPos - defaultPos);
            UpdateArrowDirection();
            if (game) game->TriggerPinAction();
            SetState(STATE::ACTIVE);
            break;
        case STATE::NONE:
            break;
    }
}

// An arrived pin hides its arrow; one that a contact sent back to its rest can be pulled again and
// shows it again.
void Pin::ShowArrow() {
    if (!pinShape) return;
    if (engine::Transform* arrow = pinShape->Arrow())
        if (!arrow->gameObject().activeSelf()) arrow->gameObject().SetActive(true);
}

void Pin::SetArrowColor(int entry) {
    if (!pinShape) return;
    if (entry < static_cast<int>(knotColors.size()))
        pinShape->SetArrowColor(knotColors[static_cast<std::size_t>(entry)]);
    else
        Zandor::Logger::Error("'" + gameObject().Path() + "' needs three knot colours", TAG);
}

// ---- arrow -------------------------------------------------------------------------------------

void Pin::UpdateArrowDirection() {
    // Forward stays the world's forward axis; up turns to the pull direction.
    if (direction == engine::Vec3(0)) return;
    const float angle = std::atan2(-direction.x, direction.y);
    nextArrowDirection = glm::angleAxis(angle, engine::Vec3(0, 0, 1));
}

void Pin::UpdateArrowRotation(float dt) {
    if (!pinShape) return;
    engine::Transform* arrow = pinShape->Arrow();
    if (!arrow) return;
    const engine::Quat now = arrow->rotation();
    if (now == nextArrowDirection) return;
    // A long frame would otherwise overshoot the turn.
    const float t = std::clamp(dt * ROTATE_RATE, 0.f, 1.f);
    arrow->SetRotation(glm::slerp(now, nextArrowDirection, t));
}

// ---- slide and ease ----------------------------------------------------------------------------

void Pin::MoveBody(const engine::Vec3& to) {
    if (engine::Rigidbody2D* b = body.Get()) b->MovePosition(Xy(to));
}

void Pin::StartRunning() {
    currentPos = transform().position();
    SetState(STATE::RUNNING);
}

void Pin::UpdateGame(float dt) {
    GameItem::UpdateGame(dt);
    // A slide time of zero or less (a slip in the level data) arrives at once instead of never.
    const float moveTime = std::max(MOVE_TIMER, 0.f);
    if (state == STATE::RUNNING && (ticker < moveTime || moveTime == 0)) {
        ticker = std::min(ticker + dt, moveTime);
        const float t = moveTime > 0 ? ticker / moveTime : 1.f;
        MoveBody(engine::EaseOut(currentPos, destinationPos, t));
        if (ticker >= moveTime) SetState(IsElevator ? STATE::SWITCH_DIR : STATE::DONE);
    } else if (state == STATE::GO_BACK && ticker < GOBACK_TIMER) {
        ticker += dt;
        if (ticker >= GOBACK_TIMER) {
            ticker = GOBACK_TIMER;
            SetState(STATE::ACTIVE);
        }
        const float t = ticker / GOBACK_TIMER;
        MoveBody({engine::EaseOut(currentPos.x, defaultPos.x, t),
                  engine::EaseOut(currentPos.y, defaultPos.y, t), 0});
    }
    UpdateArrowRotation(dt);
}

// ---- pointer -----------------------------------------------------------------------------------

void Pin::OnPointerDown(engine::PointerEventData* data) {
    if (!ready_) return;
    if (state == STATE::LOCKED) {
        // Every press of a locked pin answers; the knot shakes once at a time.
        Zandor::HapticFeedback::Generate(Zandor::UIFeedbackType::Error);
        PlaySound(Zandor::ExSoundIDs::SFX_CLANK);
        if (knot && !shakingRoutine.IsRunning())
            shakingRoutine = StartRoutine(Zandor::Utils::StartShaking(
                knot, SHAKE_TIME, SHAKE_RANGE, [this] { shakingRoutine = engine::RoutineHandle(); }));
    }
    if (state != STATE::ACTIVE || !data) return;
    isTouchDown = true;
    startDot = glm::dot(data->pressHit.worldPosition, direction);
}

void Pin::OnDrag(engine::PointerEventData* data) {
    if (state != STATE::ACTIVE || !data || !isTouchDown) return;
    const float d = glm::dot(data->currentHit.worldPosition, direction) - startDot;
    nextDot = d;
    if (d <= 0) return;  // the pin follows the finger outwards only
    MoveBody(defaultPos + d * direction);
    if (glm::length(Xy(transform().position()) - Xy(defaultPos)) >= MAX_DISTANCE) {
        isTouchDown = false;
        StartRunning();
    }
}

void Pin::OnPointerUp(engine::PointerEventData* data) {
    if (state != STATE::ACTIVE || !data || !isTouchDown) return;
    isTouchDown = false;
    // A blocked pin stays where the drag left it; a free one goes, so a tap pulls it out.
    if (!HasBlockedTarget()) StartRunning();
}

void Pin::OnClick(engine::PointerEventData* data) {
    if (state != STATE::ACTIVE || !data) return;
    if (HasBlockedTarget()) {
        transform().SetPosition(defaultPos + direction * blockedDistance);
        SetState(STATE::GO_BACK);
    } else {
        StartRunning();
    }
}

// ---- contacts and the blocked-path test ---------------------------------------------------------

void Pin::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!ready_ || other.gameObject().layer() != colliderLayer) return;
    if (state == STATE::LOCKED || canOverlap) return;
    // Another pin is in the way, whatever this one is doing: back to the rest position.
    SetState(STATE::GO_BACK);
    startDot = nextDot;
}

bool Pin::IsHit(const std::vector<engine::RaycastHit2D>& hits) const {
    for (const engine::RaycastHit2D& h : hits) {
        const engine::GameObject* owner = h.rigidbody ? &h.rigidbody->gameObject() : h.gameObject;
        if (owner != &gameObject()) return true;
    }
    return false;
}

bool Pin::CastBlocked(const engine::Vec3& from, const engine::Vec3& along, float length) const {
    if (length <= 0 || along == engine::Vec3(0)) return false;
    const std::uint32_t mask = engine::LayerMask::GetMask({"PinBody"});
    return IsHit(engine::Physics2D::RaycastAll(Xy(from), Xy(along), length, mask));
}

bool Pin::HasBlockedTarget() {
    if (canOverlap || !ready_) return false;
    // The front tip's offset from the pin's origin, placed at the rest position. The tip's local
    // position is taken through the pin's own transform, so startPin sits at the pin's origin.
    engine::Vec3 tip = defaultPos;
    if (startPin && startPin->childCount() > 0)
        tip = defaultPos +
              (transform().TransformPoint(startPin->GetChild(0)->localPosition()) - transform().position());
    const engine::Vec3 end = endPin ? endPin->position() : transform().position();
    if (CastBlocked(tip, direction, RaycastLength)) return true;
    if (CastBlocked(end, direction, RaycastLength)) return true;
    // Across the far side of the swept area.
    const engine::Vec3 a = tip + direction * RaycastLength;
    const engine::Vec3 b = end + direction * RaycastLength;
    return CastBlocked(a, Normalized(b - a), glm::length(Xy(b) - Xy(a)));
}

void Pin::TriggerUnlocked() {
    if (!ready_) return;
    if (HasBlockedTarget()) {
        if (state == STATE::ACTIVE) SetState(STATE::LOCKED);
    } else if (state == STATE::LOCKED) {
        SetState(STATE::ACTIVE);
    }
}

}  // namespace BoltfallGame
