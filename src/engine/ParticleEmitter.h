#pragma once
#include <string>
#include <vector>

#include "engine/Renderer.h"

namespace Engine {

// A simple particle effect: sprites thrown out of the object's position, fading
// and resizing over their life, pulled by gravity. Randomness comes from the
// world's looks stream, so effects never change the simulation.
class ParticleEmitter : public Renderer {
    WK_COMPONENT(ParticleEmitter)
public:
    std::string sprite;
    float duration = 1;         // seconds of emission per cycle
    bool loop = false;
    bool playOnAwake = false;
    float rate = 10;            // particles per second while playing
    int32_t burst = 0;          // particles emitted at once when a cycle starts
    int32_t maxParticles = 100;
    float lifetimeMin = 0.6f, lifetimeMax = 1.0f;
    float speedMin = 1, speedMax = 2;  // world units per second
    float direction = 90;       // degrees, counter-clockwise from +x
    float spread = 60;          // full cone angle in degrees
    float sizeStart = 0.3f, sizeEnd = 0.1f;  // world units (sprite's larger side)
    Color colorEnd{1, 1, 1, 0};  // colour at end of life; `color` is the start
    float gravity = 0;          // world units per second², downwards
    float spin = 0;             // degrees per second, random sign

    struct Particle {
        Vec2 position, velocity;
        float age, lifetime, rotation, spin;
    };

    void Play();
    // Stops emitting; living particles finish unless clear is set.
    void Stop(bool clear = false);
    // Emits n particles now, whether or not the emitter plays.
    void Burst(int n);
    bool IsPlaying() const { return playing_; }
    // Playing or still showing particles.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    const std::vector<Particle>& Particles() const { return particles_; }
    const Sprite* GetSprite() const;

    void Awake() override;
    void Update() override;
    void VisitFields(FieldVisitor& v) override;

private:
    void Emit();
    std::vector<Particle> particles_;
    bool playing_ = false;
    float cycleTime_ = 0;
    float emitDebt_ = 0;
};

}  // namespace Engine
