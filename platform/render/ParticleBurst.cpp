/*
 * Simulates and draws a small particle list that lives in this component. Play() appends
 * particles, Update() moves and ages them and drops the expired ones, and Render() derives size
 * and alpha from age alone without changing anything. Disabling the component empties the list, so
 * enabling it again does not resume an old burst.
 */
#include "platform/render/ParticleBurst.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Draw.h"
#include "platform/render/WorldRenderPass.h"

namespace platform {

// The settings are listed by hand: a new one must be added here too, or copies get its default.
ParticleBurst::ParticleBurst(const ParticleBurst& o)
    : Behaviour(o),
      Renderer(o),
      sprite(o.sprite),
      color(o.color),
      count(o.count),
      minSpeed(o.minSpeed),
      maxSpeed(o.maxSpeed),
      gravity(o.gravity),
      lifetime(o.lifetime),
      startSize(o.startSize),
      endSize(o.endSize),
      spinDegrees(o.spinDegrees),
      fadeOut(o.fadeOut),
      playOnEnable(o.playOnEnable) {}

void ParticleBurst::Play() {
    Vec2 origin = owner().position().xy();
    float step = count > 0 ? 360.f / static_cast<float>(count) : 0.f;
    for (int i = 0; i < count; ++i) {
        // With 8 particles a step is 45 degrees and the jitter at most 15.75 either way, so
        // neighbours stay at least 13.5 degrees apart.
        float degrees = (static_cast<float>(i) + Random::Range(-0.35f, 0.35f)) * step;
        // Ordering the two speeds lets them be set either way round.
        float speed = Random::Range(std::min(minSpeed, maxSpeed), std::max(minSpeed, maxSpeed));
        float r = degrees * kDegToRad;
        Particle p;
        p.position = origin;
        p.velocity = Vec2{std::cos(r), std::sin(r)} * speed;
        if (spinDegrees > 0) {
            p.degrees = Random::Range(0.f, 360.f);
            p.spin = Random::Range(-spinDegrees, spinDegrees);
        }
        particles_.push_back(p);
    }
}

void ParticleBurst::Clear() { particles_.clear(); }

void ParticleBurst::OnEnable() {
    WorldRenderPass::Install();
    if (playOnEnable) Play();
}

void ParticleBurst::OnDisable() { Clear(); }

void ParticleBurst::Update() {
    float dt = Time::deltaTime();
    for (Particle& p : particles_) {
        p.age += dt;
        // Velocity changes before position, so the frame's gravity already counts in this move.
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
        p.degrees += p.spin * dt;
    }
    // Ages are sums of frame steps; the epsilon keeps 60 steps of 1/60 s from falling short of 1 s.
    std::erase_if(particles_, [this](const Particle& p) { return p.age + 1e-4f >= lifetime; });
}

void ParticleBurst::Render(const Camera& camera) const {
    if (!sprite || particles_.empty()) return;
    float ppu = camera.pixelsPerUnit();
    Vec2 bounds = sprite->bounds();
    Vec2 scale = owner().lossyScale();
    for (const Particle& p : particles_) {
        // A lifetime of 0 would divide by zero; it counts as the end of life. Halfway through,
        // sizes 1 and 0.4 give 0.7, and fading halves the alpha.
        float t = lifetime > 0 ? Clamp01(p.age / lifetime) : 1.f;
        float size = Lerp(startSize, endSize, t);
        Color c = color;
        if (fadeOut) c.a *= 1 - t;
        float w = bounds.x * size * std::fabs(scale.x) * ppu, h = bounds.y * size * std::fabs(scale.y) * ppu;
        Vec2 at = camera.WorldToOutputPixel(p.position);
        // The particle's position is the centre of the picture, so the corner lies half a size
        // away and the pivot is the middle.
        Draw::SpriteImage(*sprite, {at.x - w / 2, at.y - h / 2, w, h}, c, p.degrees, {w / 2, h / 2});
    }
}

}  // namespace platform
