/*
 * Computes the scale between screen pixels and canvas units, and enters the canvas in the UiSystem
 * while it is enabled. Scale and size are worked out from the current screen on every call, so
 * neither has to be refreshed after a resize.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Canvas, "Canvas");

float Canvas::ScaleFor(int screenWidth, int screenHeight) const {
    // Guards the divisions and logarithms below.
    if (screenWidth <= 0 || screenHeight <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0)
        return 1.f;
    // Blending the two ratios in log space keeps the result symmetric: halfway between "twice
    // as wide" and "half as tall" is 1, not 1.25.
    const float w = std::log2(screenWidth / referenceResolution.x);
    const float h = std::log2(screenHeight / referenceResolution.y);
    const float m = std::clamp(matchWidthOrHeight, 0.f, 1.f);
    // A screen of 2160 x 1920 against 1080 x 1920 gives w = 1 and h = 0; a match of 0.5 yields
    // 2^0.5, about 1.41.
    return std::exp2(w + (h - w) * m);
}

float Canvas::scaleFactor() const {
    const Vec2 s = UiScreenSize(world());
    return ScaleFor(static_cast<int>(s.x), static_cast<int>(s.y));
}

Vec2 Canvas::size() const {
    const Vec2 s = UiScreenSize(world());
    return s / ScaleFor(static_cast<int>(s.x), static_cast<int>(s.y));
}

bool Canvas::IsRoot() const {
    // Starts at the parent, as the canvas itself does not count.
    for (GameObject* o = gameObject().Parent(); o; o = o->Parent())
        if (auto* c = o->GetComponent<Canvas>(); c && c->enabled()) return false;
    return true;
}

void Canvas::OnEnable() {
    world().GetOrAddSystem<UiSystem>().AddCanvas(this);
}

void Canvas::OnDisable() {
    // Does not create the system just to leave it.
    if (auto* ui = world().GetSystem<UiSystem>()) ui->RemoveCanvas(this);
}

Vec2 UiScreenSize(World& world) {
    auto& rs = world.GetOrAddSystem<RenderSystem>();
    return {static_cast<float>(rs.screenWidth()), static_cast<float>(rs.screenHeight())};
}

}  // namespace engine
