/*
 * Drives a tutorial hand that fades in, glides along a path of points, fades out, waits and starts
 * over. OnCreate finds the picture and copies the points; OnUpdate then advances the current state
 * and calls SetState when it is finished. SetState does the entry work of a state and may itself
 * enter the next one, so its calls can nest. Fades and the wait share one ticker, while the glide
 * has its own counters, reset on entering PLAYING.
 */
#include "src/game/mechanics/HandTutorialPath.h"

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(HandTutorialPath, "HandTutorialPath");
ENGINE_REGISTER_METHOD(HandTutorialPath, TriggerTutorial);
ENGINE_REGISTER_METHOD(HandTutorialPath, Dismiss);
ENGINE_REGISTER_METHOD(HandTutorialPath, Resume);

namespace {
// Coincident path points would make a segment's rate infinite.
constexpr float kMinSegmentLength = 1e-4f;
}  // namespace

engine::Tintable* HandTutorialPath::Sprite() const {
    return dynamic_cast<engine::Tintable*>(sprite_.Get());
}

void HandTutorialPath::OnCreate() {
    // The reference may name the picture itself or the object carrying it.
    if (engine::Component* c = handDisplay.Get()) {
        if (dynamic_cast<engine::Tintable*>(c)) {
            sprite_ = c;
        } else {
            for (const auto& other : c->gameObject().components())
                if (other->IsAlive() && dynamic_cast<engine::Tintable*>(other.get())) {
                    sprite_ = other.get();
                    break;
                }
        }
    }
    if (!sprite_) engine::Log::Error("HandTutorialPath on '" + gameObject().Path() + "': no hand picture");
    // Without a separate transform to move, the picture's own one is moved.
    if (!displayTransform && sprite_) displayTransform = &sprite_->transform();
    if (engine::Tintable* s = Sprite()) displayColor = s->GetTint();
    SetState(STATE::HIDE);

    points.clear();
    // The local positions are copied once, so moving the points later has no effect. They are
    // applied as local positions of the hand, which therefore needs the same local frame as the
    // points.
    if (engine::Transform* root = pointsRoot.Get()) {
        for (std::size_t i = 0; i < root->childCount(); ++i)
            points.push_back(root->GetChild(i)->localPosition());
    }
    pointCount = static_cast<int>(points.size());
}

void HandTutorialPath::ApplyAlpha(float alpha) {
    // Only the alpha changes; the colour read in OnCreate is kept.
    displayColor.a = alpha;
    if (engine::Tintable* s = Sprite()) s->SetTint(displayColor);
}

void HandTutorialPath::ApplyScale(float scale) {
    if (sprite_) sprite_->transform().SetLocalScale(engine::Vec3(scale, scale, scale));
}

void HandTutorialPath::BeginFade(float fromScale, float fromAlpha, float toScale, float toAlpha, STATE then) {
    startScale = fromScale;
    startAlpha = fromAlpha;
    nextScale = toScale;
    nextAlpha = toAlpha;
    ticker = 0;
    nextState = then;
}

void HandTutorialPath::SetState(STATE s) {
    // Asking for the current state changes nothing, so a fade in progress is not restarted this
    // way.
    if (s == state) return;
    state = s;
    switch (s) {
        case STATE::HIDE:
            if (displayTransform) displayTransform->gameObject().SetActive(false);
            break;
        case STATE::SHOW:
            // Never stays current, so that showing again always restarts from the fade-in.
            SetState(STATE::FADE_IN);
            break;
        case STATE::FADE_IN:
            if (pointCount < 1) break;  // nothing to show: the hand stays hidden
            if (displayTransform) {
                displayTransform->SetLocalPosition(points[0]);
                if (!displayTransform->gameObject().activeSelf())
                    displayTransform->gameObject().SetActive(true);
            }
            ApplyAlpha(0);
            // The hand shrinks from double size while turning opaque; FADE_OUT runs the same
            // values in reverse.
            BeginFade(2, 0, 1, 1, STATE::PLAYING);
            break;
        case STATE::PLAYING:
            currentIndex = 0;
            deltaTicker = segmentTicker = delta = oldDelta = 0;
            speed = baseSpeed;
            // A path of a single point has no segment, so the hand fades out right after fading
            // in.
            if (!StartNextSegment()) SetState(STATE::FADE_OUT);
            break;
        case STATE::FADE_OUT:
            BeginFade(1, 1, 2, 0, STATE::WAIT);
            break;
        case STATE::WAIT:
            ticker = 0;
            break;
        case STATE::NONE:
            break;
    }
}

bool HandTutorialPath::StartNextSegment() {
    if (pointCount <= 1) return false;
    ++currentIndex;
    if (currentIndex >= pointCount) return false;
    startPos = points[static_cast<std::size_t>(currentIndex - 1)];
    nextPos = points[static_cast<std::size_t>(currentIndex)];
    // Dividing by the length makes a longer segment take longer instead of being crossed faster.
    speed = baseSpeed / std::max(glm::distance(startPos, nextPos), kMinSegmentLength);
    return true;
}

// Every segment takes an equal share, 1 / pointCount, of deltaTicker. With 4 points, baseSpeed 1
// and a segment of length 2, speed is 0.5 and the share 0.25, so the segment lasts 0.5 s. The path
// is over once its 3 segments are used up, at 0.75.
engine::Vec3 HandTutorialPath::NextPosition(float dt, const engine::Vec3& p) {
    if (pointCount == 0) return p;
    if (pointCount == 1) return points[0];
    if (deltaTicker >= 1) return p;
    deltaTicker += speed * dt;
    const float l = std::clamp(deltaTicker, 0.f, 1.f);
    segmentTicker += (l - oldDelta) * static_cast<float>(pointCount);
    oldDelta = l;
    delta = l;
    if (segmentTicker < 0) {
        segmentTicker = 0;
    } else {
        while (segmentTicker >= 1) {
            if (!StartNextSegment()) return p;  // the path is over
            // The remainder carries over into the next segment, and a long frame can pass several
            // segments in this loop.
            segmentTicker -= 1;
        }
    }
    if (deltaTicker >= 1) deltaTicker -= 1;
    return engine::EaseOut(startPos, nextPos, segmentTicker);
}

void HandTutorialPath::OnUpdate() {
    const float dt = engine::Time::deltaTime();
    switch (state) {
        case STATE::FADE_IN:
        case STATE::FADE_OUT: {
            // An empty path leaves FADE_IN before BeginFade, so there are no fresh fade values to
            // run.
            if (state == STATE::FADE_IN && pointCount < 1) break;
            if (ticker >= FADE_TIMER) break;
            ticker = std::min(ticker + dt, FADE_TIMER);
            const float t = ticker / FADE_TIMER;
            ApplyAlpha(engine::EaseOut(startAlpha, nextAlpha, t));
            ApplyScale(engine::EaseOut(startScale, nextScale, t));
            if (ticker >= FADE_TIMER) SetState(nextState);
            break;
        }
        case STATE::WAIT:
            // Counted up before the test, so that a zero wait still moves on.
            ticker += dt;
            if (ticker >= waitTime) SetState(STATE::FADE_IN);
            break;
        case STATE::PLAYING: {
            if (!displayTransform) break;
            const engine::Vec3 p = displayTransform->localPosition();
            const engine::Vec3 next = NextPosition(dt, p);
            // NextPosition hands back the position it was given when the path is over, and that
            // unchanged value is what starts the fade-out.
            if (next != p)
                displayTransform->SetLocalPosition(next);
            else
                SetState(STATE::FADE_OUT);
            break;
        }
        default:
            break;
    }
}

}  // namespace BoltfallGame
