#pragma once

#include <algorithm>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

struct ReadContext;

struct ParticleBurst {
    float time = 0;  // seconds after Play
    int count = 10;
    template <class V>
    void Reflect(V& v) {
        v("time", time);
        v("count", count);
    }
};

// Particles emitted in bursts and at a rate, each living `lifetime` seconds (a random value in
// the [x, y] range, like speed and size), moving at its start speed in a cone around `direction`
// (degrees, 90 = up) under `gravity`, its size and colour running from start to end over its life.
// Drawn as soft discs, or as quads of the material's "_MainTex" when it has one.
//
// Play and Stop reach the effects of child objects too unless told otherwise; IsAlive is true
// while this effect or one of its children still emits or has particles.
//
// Caps, so that no effect file can exhaust the machine: at most kMaxParticles alive (maxParticles
// and each burst count), kMaxBursts bursts and kMaxEmissionRate particles per second. A file over
// them is refused; values set in code beyond them are held to them.
class ParticleEffect : public Renderer {
  public:
    static constexpr int kMaxParticles = 10000;
    static constexpr std::size_t kMaxBursts = 256;
    static constexpr float kMaxEmissionRate = 100000;

    bool playOnAwake = true;
    bool looping = false;
    float duration = 1.f;
    float emissionRate = 0;  // particles per second while playing
    std::vector<ParticleBurst> bursts;
    Vec2 lifetime{1, 1};
    Vec2 speed{1, 2};
    Vec2 size{0.2f, 0.3f};  // diameter in units
    float direction = 90;
    float spread = 360;
    float shapeRadius = 0;  // particles start within this distance of the object
    Vec2 gravity{0, 0};
    float drag = 0;
    Color startColor = Color::White();
    Color endColor = Color(1, 1, 1, 0);
    Vec2 sizeOverLife{1, 1};  // size factor at birth and at death
    int maxParticles = 500;
    bool worldSpace = true;

    template <class V>
    void Reflect(V& v) {
        Renderer::Reflect(v);
        v("playOnAwake", playOnAwake);
        v("looping", looping);
        v("duration", duration);
        v("emissionRate", emissionRate);
        v("bursts", bursts);
        v("lifetime", lifetime);
        v("speed", speed);
        v("size", size);
        v("direction", direction);
        v("spread", spread);
        v("shapeRadius", shapeRadius);
        v("gravity", gravity);
        v("drag", drag);
        v("startColor", startColor);
        v("endColor", endColor);
        v("sizeOverLife", sizeOverLife);
        v("maxParticles", maxParticles);
        v("worldSpace", worldSpace);
    }

    void CheckLimits(ReadContext& ctx);

    void Play(bool withChildren = true);
    // Ends emission; particles already out live on unless `clear`.
    void Stop(bool withChildren = true, bool clear = false);
    void Clear(bool withChildren = true);
    void Emit(int count);
    bool IsAlive(bool withChildren = true) const;
    bool isPlaying() const { return playing_; }
    bool isEmitting() const;
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Advances the simulation (called from the per-frame hook with the frame's interval).
    void Simulate(float dt);

    void OnUpdate() override;
    void Draw(RenderContext& ctx) override;

  protected:
    void OnEnable() override;

  private:
    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float age;
        float lifetime;
        float size;
    };
    std::vector<ParticleEffect*> Family(bool withChildren) const;
    int Capacity() const { return std::clamp(maxParticles, 0, kMaxParticles); }
    std::vector<Particle> particles_;
    bool playing_ = false;
    float time_ = 0;
    float emitCarry_ = 0;
    std::size_t nextBurst_ = 0;
};

}  // namespace engine
