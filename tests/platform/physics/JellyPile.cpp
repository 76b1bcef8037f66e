/*
 * Builds a walled box in a scene, fills it with soft jellies row by row, and measures how well
 * they keep their shape. The constructor makes the walls and calls Spawn for each jelly; the
 * measuring methods look the jellies up in the scene anew through Jellies, so they see its present
 * state. Check relies on the same box width and floor height that the constructor built with.
 */
#include "tests/platform/physics/JellyPile.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/physics/Body2D.h"
#include "platform/physics/BoxCollider.h"

using namespace platform;

namespace testing_support {

namespace {
constexpr float kWallHeight = 200;
constexpr float kOuter = 1.45f;  // outer extent of a ring over its radius (piece circles stick out)
}  // namespace

JellyPile::JellyPile(Scene& scene, const JellyPileOptions& options) : scene_(scene), options_(options) {
    float half = options.boxWidth / 2;
    auto wall = [&](const char* name, Vec2 at, Vec2 size) {
        SceneObject* o = scene.CreateObject(name);
        o->localPosition = at;
        o->AddComponent<BoxCollider>(size);
    };
    // Colliders are centred on their objects: a floor 1 high at -0.5 has its top at y = 0. With a
    // width of 10 the walls' inner faces lie at -5 and 5, and the floor, 12 wide, reaches under
    // both walls.
    wall("floor", {0, -0.5f}, {options.boxWidth + 2, 1});
    wall("left", {-half - 0.5f, kWallHeight / 2}, {1, kWallHeight});
    wall("right", {half + 0.5f, kWallHeight / 2}, {1, kWallHeight});

    // Rows from the floor up, each as tall as its largest jelly.
    float x = -half, y = 0, rowHeight = 0;
    for (int i = 0; i < options.count; ++i) {
        float r = RadiusOf(i, options);
        float extent = kOuter * r;
        // With the default options the first three jellies leave x at about 2.33; the fourth, 7.54
        // wide, would pass 5, so it starts a new row at y = 4.29 + 0.1. A jelly wider than the
        // whole box would still stick out after the wrap, so 2.9 times the largest radius must fit
        // the width.
        if (x + 2 * extent > half) {
            x = -half;
            y += rowHeight + 0.1f;
            rowHeight = 0;
        }
        Spawn(r, {x + extent, y + extent});
        x += 2 * extent + 0.05f;
        rowHeight = std::max(rowHeight, 2 * extent);
    }
}

float JellyPile::RadiusOf(int index, const JellyPileOptions& o) {
    // 7 and 11 share no factor, so eleven successive indices give each step from 0 to 1 once, in
    // mixed order. Squaring favours small radii: by default index 1 gives t = 0.7 and radius
    // 1.478, index 3 gives t = 1 and 2.6.
    float t = static_cast<float>((index * 7) % 11) / 10.f;
    return o.minRadius + (o.maxRadius - o.minRadius) * t * t;
}

SoftBodySprite* JellyPile::Spawn(float radius, Vec2 at, float scale) {
    auto proto = SceneObject::CreateTemplate("jelly");
    proto->AddComponent<Body2D>();
    auto* soft = proto->AddComponent<SoftBodySprite>();
    if (options_.configure) options_.configure(*soft);
    // Set after configure, so the radius asked for wins over one set there.
    soft->radius = radius;
    SceneObject* o = Instantiate(*proto, scene_);
    o->localPosition = at;
    o->localScale = {scale, scale, 1};
    return o->GetComponent<SoftBodySprite>();
}

std::vector<SoftBodySprite*> JellyPile::Jellies() const {
    std::vector<SoftBodySprite*> out;
    // Looks at root objects only; a jelly parented to another object would not be counted.
    for (SceneObject* r : scene_.roots())
        if (auto* s = r->GetComponent<SoftBodySprite>()) out.push_back(s);
    return out;
}

bool JellyPile::RingContains(const std::vector<Vec2>& ring, Vec2 p) {
    bool in = false;
    // Counts the edges crossed by a ray from p to the right; an odd count means inside. The first
    // condition also rules out level edges, so the division never meets a zero height. An empty
    // ring runs no round and gives false.
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
        if ((ring[i].y > p.y) != (ring[j].y > p.y) &&
            p.x < (ring[j].x - ring[i].x) * (p.y - ring[i].y) / (ring[j].y - ring[i].y) + ring[i].x)
            in = !in;
    return in;
}

std::string JellyPile::Check(float minAreaRatio) const {
    float half = options_.boxWidth / 2;
    std::vector<SoftBodySprite*> jellies = Jellies();
    for (SoftBodySprite* s : jellies) {
        std::string who = s->owner().name + " r=" + std::to_string(s->radius);
        float area = s->RingArea(), rest = s->RestRingArea();
        if (area < minAreaRatio * rest)
            return who + ": ring area " + std::to_string(area / rest) + " of its resting area";
        Vec2 c = s->Centre();
        for (Vec2 p : s->RingPoints()) {
            if (p.x < -half || p.x > half || p.y < 0) return who + ": a piece left the box";
            // Distance from the centre as a share of the current radius, so the limits hold at any
            // size. They get 5% of slack: a maxSpoke of 1.2 would let 1.26 pass.
            float d = Vec2::Distance(p, c) / s->CurrentRadius();
            if (d < s->minSpoke * 0.95f || d > s->maxSpoke * 1.05f)
                return who + ": spoke at " + std::to_string(d);
        }
        // A jelly pressed through another ends up with its centre inside the other's ring.
        std::vector<Vec2> ring = s->RingPoints();
        for (SoftBodySprite* other : jellies)
            if (other != s && RingContains(ring, other->Centre()))
                return who + ": holds the centre of " + other->owner().name +
                       " r=" + std::to_string(other->radius);
    }
    return {};
}

float JellyPile::MinAreaRatio() const {
    // Stays at 1e9 when there are no jellies, so a lower bound on it passes for an empty scene,
    // while the mean below gives 0.
    float m = 1e9f;
    for (SoftBodySprite* s : Jellies()) m = std::min(m, s->RingArea() / s->RestRingArea());
    return m;
}

float JellyPile::MeanAreaRatio() const {
    float sum = 0;
    auto all = Jellies();
    for (SoftBodySprite* s : all) sum += s->RingArea() / s->RestRingArea();
    return all.empty() ? 0 : sum / static_cast<float>(all.size());
}

}  // namespace testing_support
