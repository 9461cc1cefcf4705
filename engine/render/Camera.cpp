/*
 * Registers a camera with the render and input systems and converts between screen pixels and
 * world units. Enabling adds it, disabling takes it out again. Both conversions rest on
 * pixelsPerUnit(), so they follow the height of the target texture or the screen.
 */
#include "engine/render/Camera.h"

#include "engine/input/InputSystem.h"

#include "engine/core/FieldIO.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Camera, "Camera");

void Camera::CheckLimits(ReadContext& ctx) {
    // The negated test also refuses NaN, for which the comparison is false. The limit's text
    // 0.010000 is cut to 0.01 for the message.
    if (!(orthographicSize >= kMinOrthographicSize))
        ctx.FailAt("orthographicSize",
                   "must be at least " + std::to_string(kMinOrthographicSize).substr(0, 4));
}

void Camera::OnEnable() {
    world().GetOrAddSystem<RenderSystem>().AddCamera(this);
    if (!targetTexture && eventMask != 0) world().GetOrAddSystem<InputSystem>().SetEventCamera(this);
}

void Camera::OnDisable() {
    if (auto* rs = world().GetSystem<RenderSystem>()) rs->RemoveCamera(this);
    // Cleared only while this camera still holds the role, so one enabled later keeps it.
    if (auto* input = world().GetSystem<InputSystem>(); input && &input->eventCamera() == this)
        input->SetEventCamera(nullptr);
}

Camera* Camera::main() {
    World* w = World::Current();
    if (!w) return nullptr;
    auto* rs = w->GetSystem<RenderSystem>();
    if (!rs) return nullptr;
    Camera* best = nullptr;
    for (Camera* c : rs->cameras()) {
        if (c->targetTexture) continue;
        const bool tagged = c->gameObject().tag() == "MainCamera";
        const bool bestTagged = best && best->gameObject().tag() == "MainCamera";
        // The tag outranks depth: a tagged camera at depth 5 beats an untagged one at -1. At equal
        // depth the one found first stays.
        if (!best || (tagged && !bestTagged) || (tagged == bestTagged && c->depth < best->depth)) best = c;
    }
    return best;
}

int Camera::pixelWidth() const {
    if (targetTexture) return targetTexture->width;
    auto* rs = world().GetSystem<RenderSystem>();
    return rs ? rs->screenWidth() : 1;
}

int Camera::pixelHeight() const {
    if (targetTexture) return targetTexture->height;
    auto* rs = world().GetSystem<RenderSystem>();
    return rs ? rs->screenHeight() : 1;
}

float Camera::aspect() const {
    return pixelHeight() > 0 ? static_cast<float>(pixelWidth()) / pixelHeight() : 1.f;
}

// With size 5 on a target 600 pixels high there are 60 pixels per unit, so pixel y 0 lies 300 / 60
// = 5 units above the centre.
Vec3 Camera::ScreenToWorldPoint(const Vec2& s) const {
    const Vec3 c = transform().position();
    const float ppu = pixelsPerUnit();
    return {c.x + (s.x - pixelWidth() * 0.5f) / ppu, c.y - (s.y - pixelHeight() * 0.5f) / ppu, c.z};
}

Vec2 Camera::WorldToScreenPoint(const Vec3& p) const {
    const Vec3 c = transform().position();
    const float ppu = pixelsPerUnit();
    return {(p.x - c.x) * ppu + pixelWidth() * 0.5f, pixelHeight() * 0.5f - (p.y - c.y) * ppu};
}

}  // namespace engine
