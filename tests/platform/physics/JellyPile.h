#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/physics/SoftBodySprite.h"

namespace testing_support {

// A box of soft jellies for the physics tests and the physics benchmark: a floor at y = 0 and two
// walls 1 unit thick, jellies dropped from a grid above the floor, made from templates as the game
// does it. Radii follow a fixed sequence biased to small jellies, like the game's drops.
struct JellyPileOptions {
    int count = 60;
    float minRadius = 0.4f, maxRadius = 2.6f;
    float boxWidth = 10;
    std::function<void(platform::SoftBodySprite&)> configure;  // ring settings of every jelly
};

class JellyPile {
public:
    JellyPile(platform::Scene& scene, const JellyPileOptions& options);

    static float RadiusOf(int index, const JellyPileOptions& options);
    // A jelly of the given radius whose root is at `at`, scaled by `scale`.
    platform::SoftBodySprite* Spawn(float radius, platform::Vec2 at, float scale = 1);

    std::vector<platform::SoftBodySprite*> Jellies() const;
    // Whether p lies inside the polygon through a ring's points.
    static bool RingContains(const std::vector<platform::Vec2>& ring, platform::Vec2 p);
    // Empty when every piece lies in the box and every ring is the right way round, holds at least
    // minAreaRatio of its resting area, keeps its pieces within the spoke limits and holds no other
    // jelly's centre; else the first fault found.
    std::string Check(float minAreaRatio) const;
    float MinAreaRatio() const;
    float MeanAreaRatio() const;

private:
    platform::Scene& scene_;
    JellyPileOptions options_;
};

}  // namespace testing_support
