/*
 * Runs a particle system on the CPU. Play resets the clock, the emission carry and the burst
 * index; OnUpdate then passes the frame's interval to Simulate, which ages and moves particles,
 * drops the dead ones and calls Emit for due bursts and the steady rate. Draw works out colour and
 * size from each particle's age, so neither is stored per step. Stopping ends emission only, and
 * the remaining particles go on being simulated and drawn.
 */
#include "engine/render/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldIO.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/RenderContext.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(ParticleEffect, "ParticleEffect");

std::vector<ParticleEffect*> ParticleEffect::Family(bool withChildren) const {
    if (!withChildren) return {const_cast<ParticleEffect*>(this)};
    return gameObject().GetComponentsInChildren<ParticleEffect>(false);
}

void ParticleEffect::CheckLimits(ReadContext& ctx) {
    const std::string most = std::to_string(kMaxParticles);
    if (maxParticles < 0 || maxParticles > kMaxParticles) ctx.FailAt("maxParticles", "must be 0 to " + most);
    if (bursts.size() > kMaxBursts) ctx.FailAt("bursts", "at most " + std::to_string(kMaxBursts) + " bursts");
    for (std::size_t i = 0; i < bursts.size(); ++i)
        if (bursts[i].count < 0 || bursts[i].count > kMaxParticles)
            ctx.FailAt("bursts[" + std::to_string(i) + "].count", "must be 0 to " + most);
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
    if (!(emissionRate >= 0 && emissionRate <= kMaxEmissionRate))
        ctx.FailAt("emissionRate", "must be 0 to " + std::to_string(static_cast<int>(kMaxEmissionRate)) +
                                       " particles per second");
}

void ParticleEffect::OnEnable() {
    Renderer::OnEnable();
    // Starts this effect alone, as a child effect has its own playOnAwake.
    if (playOnAwake) Play(false);
}

void ParticleEffect::Play(bool withChildren) {
    for (ParticleEffect* p : Family(withChildren)) {
        p->playing_ = true;
        p->time_ = 0;
        p->emitCarry_ = 0;
        p->nextBurst_ = 0;
        // Simulate walks the bursts with one forward index, so they must be in time order. The
        // sort is stable, so bursts at the same time keep their listed order.
        std::stable_sort(p->bursts.begin(), p->bursts.end(),
                         [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
    }
}

void ParticleEffect::Stop(bool withChildren, bool clear) {
    for (ParticleEffect* p : Family(withChildren)) {
        p->playing_ = false;
        if (clear) p->particles_.clear();
    }
}

void ParticleEffect::Clear(bool withChildren) {
    for (ParticleEffect* p : Family(withChildren))
        p->particles_.clear();
}

// playing_ stays true after a one-shot effect runs out, so the clock has to be checked as well.
bool ParticleEffect::isEmitting() const {
    return playing_ && (looping || time_ < duration);
}

bool ParticleEffect::IsAlive(bool withChildren) const {
    for (ParticleEffect* p : Family(withChildren))
        if (p->isEmitting() || !p->particles_.empty()) return true;
    return false;
}

void ParticleEffect::Emit(int count) {
    Random& rng = world().random();
    const Vec2 origin = worldSpace ? Vec2(transform().position()) : Vec2(0);
    // Negative when maxParticles was lowered below the number alive; the loop then adds nothing.
    const int room = Capacity() - static_cast<int>(particles_.size());
    count = std::min(count, room);
    for (int i = 0; i < count; ++i) {
        const float angle = glm::radians(direction + rng.Range(-spread * 0.5f, spread * 0.5f));
        const Vec2 dir(std::cos(angle), std::sin(angle));
        Particle p;
        // The square root spreads particles evenly over the area: with radius 2, a random 0.25
        // gives r = 1, and a quarter of the area does lie within half the radius.
        const float r = shapeRadius > 0 ? shapeRadius * std::sqrt(rng.Value()) : 0.f;
        p.position = origin + dir * r;
        // A range whose y is below its x collapses to x.
        p.velocity = dir * rng.Range(speed.x, std::max(speed.x, speed.y));
        p.age = 0;
        // The floor keeps Draw's division by lifetime away from zero.
        p.lifetime = std::max(1e-3f, rng.Range(lifetime.x, std::max(lifetime.x, lifetime.y)));
        p.size = rng.Range(size.x, std::max(size.x, size.y));
        particles_.push_back(p);
    }
}

void ParticleEffect::Simulate(float dt) {
    if (dt <= 0) return;
    // Ageing first, so that a particle born this step lives its full lifetime from now.
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        // Clamped so that strong drag stops a particle instead of reversing it: drag 5 at dt 0.3
        // would give a factor of -0.5.
        if (drag > 0) p.velocity *= std::max(0.f, 1.f - drag * dt);
        p.position += p.velocity * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
    if (!playing_) return;
    const float before = time_;
    time_ += dt;
    // A one-shot emits only up to its duration: with duration 1, a step from 0.95 to 1.05 counts
    // 0.05 s. Once past it, end falls below before and the rate adds nothing.
    const float end = looping ? time_ : std::min(time_, duration);
    // Bursts due in (before, time]; a looping effect starts its bursts again each cycle.
    while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= time_) {
        if (looping || bursts[nextBurst_].time <= duration) Emit(bursts[nextBurst_].count);
        ++nextBurst_;
    }
    if (emissionRate > 0 && end > before) {
        // Held below the capacity: a rate set in code beyond every bound must not overflow.
        emitCarry_ = std::min(emitCarry_ + (end - before) * std::min(emissionRate, kMaxEmissionRate),
                              static_cast<float>(kMaxParticles));
        // The fraction is carried to the next step. At 30 per second and dt 1/60 each step adds
        // 0.5, so one particle comes out every second step.
        const int n = static_cast<int>(emitCarry_);
        emitCarry_ -= n;
        Emit(n);
    }
    if (looping && duration > 0 && time_ >= duration) {
        // Keeps the overshoot: at duration 1, a time of 1.25 becomes 0.25, and the next step
        // catches up on bursts due since the cycle began.
        time_ = std::fmod(time_, duration);
        nextBurst_ = 0;
    }
}

void ParticleEffect::OnUpdate() {
    Simulate(world().clock().deltaTime());
}

void ParticleEffect::Draw(RenderContext& ctx) {
    if (particles_.empty()) return;
    const Color tint = EffectiveColor();
    const TextureRef tex = MainTexture();
    SDL_Texture* sdlTex = tex ? tex->Get(ctx.device()) : nullptr;
    const Affine2 toWorld = worldSpace ? Affine2{} : Affine2::FromMatrix(transform().localToWorld());
    // Discs and quads have a single size, so under uneven scaling the larger axis decides.
    const float sizeScale = worldSpace ? 1.f : std::max(toWorld.ScaleX(), toWorld.ScaleY());
    for (const auto& p : particles_) {
        const float f = std::clamp(p.age / p.lifetime, 0.f, 1.f);
        const Color c(
            startColor.r + (endColor.r - startColor.r) * f, startColor.g + (endColor.g - startColor.g) * f,
            startColor.b + (endColor.b - startColor.b) * f, startColor.a + (endColor.a - startColor.a) * f);
        const Color col(c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a);
        const float s = p.size * (sizeOverLife.x + (sizeOverLife.y - sizeOverLife.x) * f) * sizeScale;
        const Vec2 centre = ctx.view()(toWorld(p.position));
        const float rpx = s * 0.5f * ctx.pixelsPerUnit();
        if (sdlTex)
            ctx.DrawQuad(sdlTex, Affine2{}, {centre.x - rpx, centre.y - rpx, rpx * 2, rpx * 2}, {0, 0, 1, 1},
                         col);
        else
            ctx.DrawSoftCircle(centre, rpx, col);
    }
}

}  // namespace engine
