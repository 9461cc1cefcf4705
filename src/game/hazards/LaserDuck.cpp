/*
 * Rebuilds the beam on each update: UpdateGame resets the counters, and Trace walks the hits of
 * one straight segment, calling itself from the hit point when a mirror turns the beam.
 * latestIndex marks the current end in `points`; SetEndPoint moves that end and AddPoint opens the
 * next one. When the trace has unwound, points left over from a longer beam are cut and ShowPoints
 * hands the rest to both lines.
 */
#include "src/game/hazards/LaserDuck.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProjectSettings.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "src/core/HapticFeedback.h"
#include "src/core/SoundSystem.h"
#include "src/game/characters/Character.h"
#include "src/game/mechanics/MirrorPin.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(LaserDuck, "LaserDuck");
ENGINE_REGISTER_METHOD(LaserDuck, TriggerDead);

namespace {
engine::Vec2 Flat(const engine::Vec3& v) {
    return {v.x, v.y};
}

// `back` (the unit direction from a mirror hit back to the beam's origin) mirrored about the
// mirror's right axis: the direction the beam leaves the mirror in.
engine::Vec3 Reflected(const engine::Vec3& back, const engine::Vec3& axis) {
    const engine::Vec2 r = glm::normalize(Flat(back));
    engine::Vec2 a = Flat(axis);
    // A mirror axis without an x or y part gives nothing to mirror about, so the beam carries
    // straight on: -back points from the origin towards the hit.
    if (glm::dot(a, a) < 1e-12f) return -back;
    a = glm::normalize(a);
    // A beam going right has r = (-1, 0). With a = (0.707, 0.707) the dot product is -0.707, so
    // out = (-1, -1) - (-1, 0) = (0, -1) and the beam leaves downwards. Flipping the sign of a
    // gives the same result.
    const engine::Vec2 out = a * (2 * glm::dot(r, a)) - r;
    return {out.x, out.y, 0};
}
}  // namespace

void LaserDuck::OnCreate() {
    GameItem::OnCreate();
    characterLayer = engine::LayerMask::NameToLayer("Character");
    obstacleLayer = engine::LayerMask::NameToLayer("Obstacle");
    // The ray sees just these four layers. Character and Obstacle are also kept as single indices
    // because Trace treats their hits differently.
    layerMask = static_cast<int>(engine::LayerMask::GetMask({"Ground", "PinBody", "Character", "Obstacle"}));
}

void LaserDuck::BeginGame() {
    GameItem::BeginGame();
    const engine::Vec3 eye = eyePoint ? eyePoint->position() : transform().position();
    // Eye and end coincide, so the line has no length until the first update traces it.
    points = {eye, eye};
    latestIndex = 1;
    contactMirrorCount = 0;
    ShowPoints();
    if (game) game->InitializeExplosionPool();
}

void LaserDuck::UpdateGame(float dt) {
    GameItem::UpdateGame(dt);
    // The beam rests while the simulation is suspended (the next level is loading).
    if (!engine::Physics2D::autoSimulation() || isDeleted || !eyePoint || !display) return;
    const engine::Vec3 eye = eyePoint->position();
    if (points.empty()) points = {eye, eye};
    if (eye != points[0]) {
        points[0] = eye;
        if (rayLine && rayLine->positionCount() > 0) rayLine->SetPosition(0, eye);
    }
    contactMirrorCount = 0;
    latestIndex = 1;
    Trace(eye, display->forward(), &gameObject());
    // During a trace `points` can grow but not shrink. If the last beam met 3 mirrors (5 points)
    // and this one meets 1, the count is cut to 3.
    const std::size_t keep = static_cast<std::size_t>(contactMirrorCount) + 2;
    if (points.size() > keep) points.resize(keep);
    // Every point of the line is refreshed, so the glow and the beam always agree.
    ShowPoints();
}

bool LaserDuck::Trace(const engine::Vec3& origin, const engine::Vec3& direction,
                      const engine::GameObject* ignored) {
    if (isDeleted) return false;
    engine::Vec2 d = Flat(direction);
    if (glm::dot(d, d) < 1e-12f) return true;
    d = glm::normalize(d);
    const engine::Vec3 dir{d.x, d.y, 0};
    const auto hits =
        engine::Physics2D::RaycastAll(Flat(origin), d, RAYCAST_LENGTH, static_cast<std::uint32_t>(layerMask));
    // The walk relies on the hits running outwards from the origin, because the first blocking one
    // ends the segment.
    for (const engine::RaycastHit2D& hit : hits) {
        engine::GameObject* obj = hit.gameObject;
        // `ignored` is the object the segment starts from, the duck or the mirror just left, which
        // the ray could otherwise hit at once. A reflected segment ignores the mirror instead of
        // the duck, so a returning beam can hit the duck itself.
        if (!obj || obj->scene() != gameObject().scene() || obj == ignored) continue;
        const engine::Vec3 at{hit.point.x, hit.point.y, origin.z};
        const int layer = obj->layer();
        if (layer == characterLayer) {
            // The beam passes through characters, killing each.
            engine::GameObject* owner = hit.rigidbody ? &hit.rigidbody->gameObject() : obj;
            if (Character* c = owner->GetComponent<Character>()) {
                c->TriggerDead();
                if (game) game->GenerateHitFXAt(at);
                PlayImpact();
                Zandor::HapticFeedback::Generate(Zandor::UIFeedbackType::ImpactMedium);
            }
            continue;
        }
        if (layer == obstacleLayer) {
            // Obstacles without a body (a mirror's touch area) let the beam through.
            if (!hit.rigidbody) continue;
            engine::GameObject& bodyObject = hit.rigidbody->gameObject();
            if (bodyObject.GetComponentInParent<MirrorPin>()) {
                SetEndPoint(at);
                // The count rises with each reflection, so a 17th mirror in one update fails this
                // test and ends the beam there.
                if (contactMirrorCount < MAX_REFLECTIONS) {
                    const engine::Vec3 back = origin - at;
                    const engine::Vec3 out = Reflected(back, hit.collider->transform().right());
                    // The current end stays behind as the corner at the mirror, and a new end
                    // starts at the same spot for the recursive call to move.
                    AddPoint(at);
                    if (!Trace(at, out, obj)) return false;
                }
                // After a reflection latestIndex already refers to the far end of the beam, so the
                // sparks go there and not to this mirror.
                FinishWithSparks();
                return true;
            }
            if (LaserDuck* duck = bodyObject.GetComponent<LaserDuck>()) {
                duck->TriggerDead();
                PlayImpact();
                Zandor::HapticFeedback::Generate(Zandor::UIFeedbackType::ImpactMedium);
                // False passes up through every reflection, so a duck hit by its own beam sets no
                // further end point or sparks. Another duck does not stop the beam.
                if (duck == this) return false;
                continue;
            }
        }
        // Ground, pins and any other obstacle end the beam.
        SetEndPoint(at);
        FinishWithSparks();
        return true;
    }
    // Nothing blocked this segment. The length applies to each segment anew: at the default 10, a
    // beam turned by two mirrors can add 10 units after the second.
    SetEndPoint(origin + dir * RAYCAST_LENGTH);
    if (sparkFX) sparkFX->Stop();
    return true;
}

void LaserDuck::SetEndPoint(const engine::Vec3& p) {
    const auto i = static_cast<std::size_t>(latestIndex);
    if (i >= points.size()) points.resize(i + 1, p);
    points[i] = p;
    // The line may still hold fewer points than `points`; the index is then skipped here and
    // ShowPoints brings it up to date.
    if (rayLine && rayLine->positionCount() > latestIndex) rayLine->SetPosition(latestIndex, p);
}

void LaserDuck::AddPoint(const engine::Vec3& p) {
    ++contactMirrorCount;
    ++latestIndex;
    const auto i = static_cast<std::size_t>(latestIndex);
    if (i >= points.size()) points.resize(i + 1, p);
    points[i] = p;
    ShowPoints();
}

void LaserDuck::FinishWithSparks() {
    if (!sparkFX || points.empty()) return;
    sparkFX->transform().SetPosition(points[static_cast<std::size_t>(latestIndex)]);
    // This runs on every update while the beam is blocked, so an effect already playing is just
    // moved and not restarted.
    if (!sparkFX->isPlaying()) sparkFX->Play();
}

void LaserDuck::ShowPoints() {
    if (rayLine) rayLine->SetPositions(points);
    if (glowLine) glowLine->SetPositions(points);
}

void LaserDuck::PlayImpact() {
    if (Zandor::SoundSystem* sound = Zandor::SoundSystem::Instance())
        sound->PlayRandomSFX(Zandor::ExSoundIDs::SFX_IMPACT_HARD_1, Zandor::ExSoundIDs::SFX_IMPACT_HARD_3);
}

void LaserDuck::TriggerDead() {
    // Once: a duck already going does not blow up again when another beam meets it this frame.
    if (!game || isDeleted) return;
    game->GenerateExplosionFXAt(deadFXPoint ? deadFXPoint->position() : transform().position());
    Zandor::HapticFeedback::Generate(Zandor::UIFeedbackType::ImpactLight);
    PlayImpact();
    Delete();
}

}  // namespace BoltfallGame
