#pragma once
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace platform {

// A one-shot spray of sprites: Play() throws `count` copies of the sprite out of the object's
// world position, evenly spread round a circle with a little random jitter, at a random speed in
// [minSpeed, maxSpeed]. They fall with `gravity`, shrink from startSize to endSize, fade out when
// `fadeOut` is set, and vanish after `lifetime`. Particles live in world space: moving the object
// afterwards does not drag them. Game time; units are world units and seconds.
class ParticleBurst : public Behaviour, public Renderer {
    JB_COMPONENT(ParticleBurst)
public:
    std::shared_ptr<const Sprite> sprite;
    Color color = Color::white();
    int count = 8;
    float minSpeed = 2, maxSpeed = 4;     // units per second
    float gravity = 9.8f;                 // units per second squared, downwards
    float lifetime = 0.6f;                // seconds
    float startSize = 1, endSize = 0.4f;  // scale of the sprite's size
    float spinDegrees = 0;                // random spin up to this many degrees per second, either way
    bool fadeOut = true;
    bool playOnEnable = false;

    ParticleBurst() = default;
    ParticleBurst(const ParticleBurst& o);  // settings only; a copy starts empty

    void Play();   // adds a burst (earlier particles carry on)
    void Clear();  // removes every particle
    bool isPlaying() const { return !particles_.empty(); }
    size_t particleCount() const { return particles_.size(); }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Render(const Camera& camera) const override;

private:
    struct Particle {
        Vec2 position, velocity;
        float age = 0;
        float degrees = 0, spin = 0;
    };
    std::vector<Particle> particles_;
};

}  // namespace platform
