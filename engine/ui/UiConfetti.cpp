#include "engine/ui/UiConfetti.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/FieldIO.h"
#include "engine/core/World.h"
#include "engine/render/RenderContext.h"
#include "engine/ui/UiSystem.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(UiConfetti, "UiConfetti");

void UiConfetti::OnCreate() {
    raycastTarget = false;
}

void UiConfetti::Play() {
    Random& random = world().random();
    const int n = std::clamp(count, 0, static_cast<int>(MAX_PIECES));
    for (int i = 0; i < n && pieces_.size() < MAX_PIECES; ++i) {
        Piece p;
        p.position = Vec2(random.Range(0.f, 1.f), random.Range(1.0f, 1.25f));
        p.velocity = Vec2(random.Range(-0.12f, 0.12f), random.Range(-0.45f, -0.15f));
        p.angle = random.Range(0.f, 6.2831853f);
        p.spin = random.Range(-9.f, 9.f);
        p.sway = random.Range(0.01f, 0.05f);
        p.phase = random.Range(0.f, 6.2831853f);
        p.size = random.Range(0.7f, 1.3f);
        p.age = -random.Range(0.f, 0.6f);  // staggered: the burst keeps coming for a moment
        p.color = static_cast<std::uint8_t>(
            colors.empty() ? 0 : random.RangeInclusive(0, static_cast<int>(colors.size()) - 1));
        pieces_.push_back(p);
    }
}

void UiConfetti::OnUpdate() {
    if (pieces_.empty()) return;
    // Real time: the celebration plays on when the game is paused behind a view.
    const float dt = std::min(Time::unscaledDeltaTime(), 0.1f);
    for (Piece& p : pieces_) {
        p.age += dt;
        if (p.age < 0) continue;
        p.velocity.y = std::max(p.velocity.y - 0.35f * dt, -0.5f);  // gravity against paper's drag
        p.position += p.velocity * dt;
        p.position.x += std::sin(p.phase + p.age * 3.f) * p.sway * dt * 3.f;
        p.angle += p.spin * dt;
    }
    std::erase_if(pieces_, [this](const Piece& p) { return p.age >= lifetime || p.position.y < -0.05f; });
}

void UiConfetti::Draw(UiDrawArgs& args) {
    if (pieces_.empty()) return;
    const Rect& r = args.node.rect;
    const Color tint = DrawColor(args.node);
    // Piece size in layout units: a small rectangle of paper, 2:1.
    const float unit = std::max(r.width, r.height) * 0.011f;
    // Pieces are drawn in order, in lists of consecutive opaque or translucent pieces: opaque
    // lists are the cheap ones to fill in software (see RenderContext::DrawTriangles).
    bool listOpaque = true;
    auto flush = [&] {
        if (!indices_.empty()) args.ctx.DrawTriangles(nullptr, vertices_, indices_);
        vertices_.clear();
        indices_.clear();
    };
    for (const Piece& p : pieces_) {
        if (p.age < 0) continue;
        const float fade = std::clamp((lifetime - p.age) / 0.6f, 0.f, 1.f);
        const Color base = colors.empty() ? Color::White() : colors[p.color % colors.size()];
        const Color c(base.r * tint.r, base.g * tint.g, base.b * tint.b, base.a * tint.a * fade);
        if (c.a <= 0) continue;
        const bool opaque = std::lround(std::clamp(c.a, 0.f, 1.f) * 255.f) == 255;
        if (opaque != listOpaque) {
            flush();
            listOpaque = opaque;
        }
        // The flip about its long axis makes the paper flutter.
        const float w = unit * p.size, h = unit * p.size * 0.5f * std::abs(std::cos(p.phase + p.age * 5.f));
        const Vec2 centre(r.x + p.position.x * r.width, r.y + p.position.y * r.height);
        const float ca = std::cos(p.angle), sa = std::sin(p.angle);
        const int base_index = static_cast<int>(vertices_.size());
        for (const Vec2 corner : {Vec2(-w, -h), Vec2(w, -h), Vec2(w, h), Vec2(-w, h)}) {
            const Vec2 local = centre + Vec2(corner.x * ca - corner.y * sa, corner.x * sa + corner.y * ca);
            vertices_.push_back(DrawVertex{args.node.toScreen(local), c, Vec2(0, 0)});
        }
        for (int k : {0, 1, 2, 0, 2, 3})
            indices_.push_back(base_index + k);
    }
    flush();
}

}  // namespace engine
