/*
 * Spawns, moves and retires the particles of one emitter. Play starts a cycle, Update advances the
 * living particles before it emits new ones, and Emit is the single place where a particle is
 * created, for both the steady rate and bursts. Stopping without clear only ends emission, so
 * Update keeps moving what is left until each particle reaches its lifetime.
 */
#include "engine/ParticleEmitter.h"

#include <algorithm>

#include "engine/ComponentRegistry.h"
#include "engine/FieldVisitor.h"
#include "engine/GameObject.h"

namespace Engine {

WK_REGISTER_COMPONENT(ParticleEmitter)

void ParticleEmitter::Awake() {
    if (playOnAwake) Play();
}

void ParticleEmitter::Play() {
    playing_ = true;
    cycleTime_ = 0;
    emitDebt_ = 0;
    if (burst > 0) Burst(burst);
}

void ParticleEmitter::Stop(bool clear) {
    playing_ = false;
    if (clear) particles_.clear();
}

void ParticleEmitter::Burst(int n) {
    for (int i = 0; i < n; ++i) Emit();
}

void ParticleEmitter::Emit() {
    // The cap holds for bursts too; a negative maxParticles counts as 0.
    if (static_cast<int>(particles_.size()) >= std::max(0, maxParticles)) return;
    Rng& rng = world().GetRandom().Looks();
    float angle = (direction + rng.Range(-spread / 2, spread / 2)) * Deg2Rad;
    float speed = rng.Range(speedMin, speedMax);
    Particle p;
    p.position = transform().Position().xy();
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    p.age = 0;
    p.lifetime = std::max(0.01f, rng.Range(lifetimeMin, lifetimeMax));
    p.rotation = rng.Range(0.0f, 360.0f);
    p.spin = spin * (rng.Range(0, 2) == 0 ? -1.0f : 1.0f);
    particles_.push_back(p);
}

void ParticleEmitter::Update() {
    float dt = world().GetTime().DeltaTime();
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!playing_) return;
    cycleTime_ += dt;
    float emitTime = dt;
    if (cycleTime_ >= duration) {
        // Only the part of the frame inside the cycle emits: with duration 1, a 0.05 s frame that
        // brings cycleTime_ to 1.02 counts for 0.03 s.
        emitTime -= cycleTime_ - duration;
        if (!loop) playing_ = false;
    }
    // Fractions carry over between frames. At rate 10 and 0.016 s a frame, 0.16 is added each
    // time, so the seventh frame reaches 1.12, emits one and keeps 0.12.
    emitDebt_ += rate * std::max(0.0f, emitTime);
    while (emitDebt_ >= 1) {
        Emit();
        // Paid even when Emit hits the cap, so a full emitter does not save up particles for
        // later.
        emitDebt_ -= 1;
    }
    if (playing_ && cycleTime_ >= duration) {
        cycleTime_ -= duration;
        if (burst > 0) Burst(burst);
    }
}

const Sprite* ParticleEmitter::GetSprite() const {
    return sprite.empty() ? nullptr : SpriteLibrary::Of(world()).Get(world(), sprite);
}

void ParticleEmitter::VisitFields(FieldVisitor& v) {
    Renderer::VisitFields(v);
    v.Field("sprite", sprite);
    v.Field("duration", duration);
    v.Field("loop", loop);
    v.Field("playOnAwake", playOnAwake);
    v.Field("rate", rate);
    v.Field("burst", burst);
    v.Field("maxParticles", maxParticles);
    v.Field("lifetimeMin", lifetimeMin);
    v.Field("lifetimeMax", lifetimeMax);
    v.Field("speedMin", speedMin);
    v.Field("speedMax", speedMax);
    v.Field("direction", direction);
    v.Field("spread", spread);
    v.Field("sizeStart", sizeStart);
    v.Field("sizeEnd", sizeEnd);
    v.Field("colorEnd", colorEnd);
    v.Field("gravity", gravity);
    v.Field("spin", spin);
}

}  // namespace Engine
