#include "engine/render/FacingViews.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldIO.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(FacingViews, "FacingViews");

float FacingViews::Heading(const Quat& rotation) {
    const Vec3 f = rotation * Vec3(0, 0, 1);
    if (std::fabs(f.x) < 1e-6f && std::fabs(f.z) < 1e-6f) return 0;  // looking straight up or down
    return glm::degrees(std::atan2(f.x, -f.z));
}

FacingViews::View FacingViews::ViewFor(float h) {
    const float a = std::fabs(h);
    return a >= 45.f && a <= 135.f ? View::Side : View::Front;
}

float FacingViews::WidthFor(float h, float minWidth) {
    // The width moves in sixths: every piece of a figure is then drawn at a handful of widths
    // that its cached pictures cover, so a turn rasterises nothing after the first one, and a turn
    // that eases in without end settles at full width instead of changing by a hair every frame.
    const float floor = std::clamp(minWidth, 0.01f, 1.f);
    const float w =
        std::max(std::round(std::fabs(std::cos(glm::radians(2.f * h))) * kWidthSteps) / kWidthSteps, floor);
    return ViewFor(h) == View::Side && h < 0 ? -w : w;
}

void FacingViews::OnCreate() {
    if (content) {
        baseScale_ = content->localScale();
        basePosition_ = content->localPosition();
        baseKept_ = true;
    }
    Apply();
}

void FacingViews::OnEnable() {
    world().GetOrAddSystem<RenderSystem>().AddFacing(this);
}

void FacingViews::OnDisable() {
    if (auto* rs = world().GetSystem<RenderSystem>()) rs->RemoveFacing(this);
}

void FacingViews::Apply() {
    Transform* c = content.Get();
    if (!c || c->parent() != &transform()) return;
    if (!baseKept_) {
        baseScale_ = c->localScale();
        basePosition_ = c->localPosition();
        baseKept_ = true;
    }
    const Quat turn = transform().localRotation();
    const float h = Heading(turn);
    const Quat undo = glm::inverse(turn);
    const Vec3 scale(baseScale_.x * WidthFor(h, minWidth), baseScale_.y, baseScale_.z);
    const Vec3 position = undo * basePosition_;
    // Only real changes touch the transform: its version tells the renderers that it moved.
    if (c->localRotation() != undo) c->SetLocalRotation(undo);
    if (c->localScale() != scale) c->SetLocalScale(scale);
    if (c->localPosition() != position) c->SetLocalPosition(position);
    const View v = ViewFor(h);
    if (viewSet_ && v == view_) return;
    view_ = v;
    viewSet_ = true;
    // A figure without a side view keeps its front through the whole turn.
    const bool sideShown = v == View::Side && std::any_of(side.begin(), side.end(),
                                                          [](const Ref<GameObject>& o) { return bool(o); });
    for (auto& o : front)
        if (o) o->SetActive(!sideShown);
    for (auto& o : side)
        if (o) o->SetActive(sideShown);
}

}  // namespace engine
