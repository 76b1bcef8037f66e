#include "platform/physics/SoftBodySprite.h"

#include <cmath>
#include <string>

#include "platform/core/ComponentCast.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Body2D.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SpringJoint2D.h"

namespace platform {
namespace {
constexpr float kTwoPi = 6.28318530718f;
// The piece triggers' default mask leaves solid pieces out: a trigger that paired with every
// solid piece near it would triple the trigger pairs of a pile.
constexpr uint16_t kSoftSolid = SoftBodySprite::kSolidCategory;
}  // namespace

void SoftBodySprite::SetSprite(std::shared_ptr<const Sprite> sprite) {
    sprite_ = std::move(sprite);
    ForceRebuild();
}

void SoftBodySprite::Awake() {
    SceneObject& root = owner();
    Body2D* centre = root.GetComponent<Body2D>();
    if (!centre) centre = root.AddComponent<Body2D>();
    // The centre carries the jelly's other children (face, decorations): it stays upright.
    centre->SetFreezeRotation(true);
    centre_ = centre;
    if (pieces_.empty()) BuildRing();
    // A copy of a live jelly arrives with its ring; either way it needs a group of its own.
    int group = root.scene()->System<PhysicsWorld>().NewGroupIndex();
    for (CircleCollider* c : root.GetComponentsInChildren<CircleCollider>(true))
        if (c->gameObject() == &root || c->gameObject()->parent() == &root) c->SetGroupIndex(group);
    appliedScale_ = 0;
    ApplyScale(Scale());
}

void SoftBodySprite::BuildRing() {
    SceneObject& root = owner();
    Body2D* centre = centre_.get();
    auto* core = root.AddComponent<CircleCollider>(coreRadius * radius);
    core->SetDensity(density / radius);
    core->SetFriction(friction);
    core->SetCollisionFilter(kSoftSolid, 0xFFFF);
    for (int i = 0; i < pieceCount; ++i) {
        float a = kTwoPi * static_cast<float>(i) / static_cast<float>(pieceCount);
        SceneObject* p = root.CreateChild("Piece" + std::to_string(i));
        p->localPosition = {radius * std::cos(a), radius * std::sin(a), 0};
        auto* body = p->AddComponent<Body2D>(centre->bodyType());
        body->SetFreezeRotation(true);
        body->SetGravityScale(centre->gravityScale());
        auto* solid = p->AddComponent<CircleCollider>(pieceRadius * radius);
        solid->SetDensity(density / radius);
        solid->SetFriction(friction);
        solid->SetCollisionFilter(kSoftSolid, 0xFFFF);
        if (triggerRadius > 0) {
            auto* trigger = p->AddComponent<CircleCollider>(pieceRadius * radius * triggerRadius, true);
            trigger->SetDensity(0);
            trigger->SetCollisionFilter(triggerCategory, triggerMask);
        }
        auto* spoke = p->AddComponent<SpringJoint2D>();
        spoke->connectedBody = centre;
        spokes_.emplace_back(spoke);
        pieces_.emplace_back(p);
        pieceBodies_.emplace_back(body);
    }
    for (int i = 0; i < pieceCount; ++i) {
        auto* link = pieces_[i]->AddComponent<SpringJoint2D>();
        link->connectedBody = pieces_[(i + 1) % pieceCount]->GetComponent<Body2D>();
        links_.emplace_back(link);
    }
}

void SoftBodySprite::FixedUpdate() {
    FollowCentre();
    float s = Scale();
    if (s != appliedScale_) ApplyScale(s);
}

void SoftBodySprite::FollowCentre() {
    Body2D* centre = centre_.get();
    if (!centre) return;
    for (auto& ref : pieceBodies_) {
        Body2D* b = ref.get();
        if (!b) continue;
        if (b->bodyType() != centre->bodyType()) b->SetBodyType(centre->bodyType());
        if (b->gravityScale() != centre->gravityScale()) b->SetGravityScale(centre->gravityScale());
    }
    if (centre->bodyType() == BodyType::Kinematic) EaseRingToRest();
}

void SoftBodySprite::EaseRingToRest() {
    const float keep = std::exp2(-Time::fixedDeltaTime / kRestEaseSeconds);
    for (size_t i = 0; i < pieces_.size(); ++i) {
        SceneObject* p = pieces_[i].get();
        Body2D* b = pieceBodies_[i].get();
        if (!p || !b) continue;
        float a = kTwoPi * static_cast<float>(i) / static_cast<float>(pieces_.size());
        Vec3 rest{radius * std::cos(a), radius * std::sin(a), p->localPosition.z};
        Vec3 off = p->localPosition - rest;
        if (off.x * off.x + off.y * off.y < 1e-8f) continue;
        p->localPosition = rest + off * keep;
        // A body made kinematic keeps the speed it had, the centre too: a piece that kept its own
        // would drift from the centre between the code's moves and the ease would never settle.
        b->SetVelocity(centre_->velocity());
    }
}

void SoftBodySprite::ApplyScale(float scale) {
    appliedScale_ = scale;
    // A jelly weighs what its radius says at any size: a merge's new jelly grows from a tenth of its
    // size, and weighing a hundredth of itself it would be flung by the first jelly that lands on it.
    if (scale > 0) {
        const float solidDensity = density / radius / (scale * scale);
        // Every frame of a growth: the components are walked in place rather than collected.
        auto weigh = [&](SceneObject& o) {
            for (auto& component : o.components())
                if (auto* c = ComponentCast<CircleCollider>(component.get()))
                    if (!c->isTrigger() && c->density() != solidDensity) c->SetDensity(solidDensity);
        };
        weigh(owner());
        for (auto& p : pieces_)
            if (p) weigh(*p);
    }
    float spoke = radius * scale;
    float chord = 2 * spoke * std::sin(kTwoPi / 2 / static_cast<float>(pieces_.size() ? pieces_.size() : 1));
    for (auto& j : spokes_)
        if (j) {
            j->SetDistance(spoke, spoke * minSpoke, spoke * maxSpoke);
            j->SetSpring(frequency, dampingRatio);
        }
    for (auto& j : links_)
        if (j) {
            j->SetDistance(chord, chord * minLink, chord * maxLink);
            j->SetSpring(frequency, dampingRatio);
        }
}

float SoftBodySprite::Scale() const {
    Vec2 s = owner().lossyScale();
    return std::max(std::fabs(s.x), std::fabs(s.y));
}

std::vector<Vec2> SoftBodySprite::RingPoints() const {
    std::vector<Vec2> out;
    out.reserve(pieces_.size());
    for (auto& p : pieces_)
        if (p) out.push_back(p->position().xy());
    return out;
}

Vec2 SoftBodySprite::Centre() const { return owner().position().xy(); }

float SoftBodySprite::CurrentRadius() const { return radius * Scale(); }

float SoftBodySprite::RingArea() const {
    std::vector<Vec2> pts = RingPoints();
    float twice = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        Vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice / 2;
}

float SoftBodySprite::RestRingArea() const {
    float r = CurrentRadius();
    float n = static_cast<float>(pieces_.size());
    return n / 2 * r * r * std::sin(kTwoPi / n);
}

}  // namespace platform
