#include "platform/physics/internal/PhysicsInternal.h"

#include <cmath>

#include "platform/core/Behaviour.h"
#include "platform/core/ComponentCast.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"

namespace platform {
namespace physics_detail {

namespace {

constexpr float kPoseEpsilon = 1e-4f;

float WrapDegrees(float d) {
    d = std::fmod(d, 360.f);
    if (d > 180.f) d -= 360.f;
    if (d < -180.f) d += 360.f;
    return d;
}

}  // namespace

// The step ------------------------------------------------------------------------------------

void WorldImpl::PushTransforms() {
    SortBodies();
    // A collider follows its object's scale. Bodies come parents first, a ring's pieces one after
    // another, so the parent's scale and pose are mostly the ones just computed (nothing here
    // moves an object, only bodies).
    const SceneObject* parent = nullptr;
    Vec2 parentScale{1, 1};
    bool parentPoseKnown = false;
    Affine2 parentMatrix;
    float parentRotation = 0;
    for (auto& s : bodies) {
        b2Body* b = s->body;
        SceneObject& o = *s->object;
        if (o.parent() != parent) {
            parent = o.parent();
            parentScale = parent ? parent->lossyScale() : Vec2{1, 1};
            parentPoseKnown = false;
        }
        Vec2 scale{o.localScale.x * parentScale.x, o.localScale.y * parentScale.y};
        if (!(scale == s->scale)) {
            s->scale = scale;
            bool reshaped = false;
            for (ColliderState* c : s->colliders)
                if (c->fixture && c->component->gameObject() == &o && !(c->scale == scale)) {
                    Reshape(*c);
                    reshaped = true;
                }
            if (reshaped) Reshaped(*s);
        }
        bool dynamic = s->type() == BodyType::Dynamic && !s->fresh;
        // A dynamic body moves only when code moved its own transform since the last write-back; a
        // change of its parent's scale must not shift it (a growing soft body pushes instead).
        if (dynamic && o.localPosition.xy() == s->writtenLocal && o.localEulerAngles.z == s->writtenRotation)
            continue;
        if (parent && !parentPoseKnown) {
            parentMatrix = parent->localToWorld();
            parentRotation = parent->rotation();
            parentPoseKnown = true;
        }
        b2Vec2 p = B2(parent ? parentMatrix.Apply(o.localPosition.xy()) : o.localPosition.xy());
        float angle = (parent ? parentRotation + o.localEulerAngles.z : o.localEulerAngles.z) * kDegToRad;
        if (!dynamic && (p - b->GetPosition()).LengthSquared() <= kPoseEpsilon * kPoseEpsilon &&
            std::fabs(WrapDegrees((angle - b->GetAngle()) * kRadToDeg)) <= kPoseEpsilon)
            continue;
        b2Transform from = b->GetTransform();
        float fromAngle = b->GetAngle();
        b->SetTransform(p, angle);
        s->writtenLocal = o.localPosition.xy();
        s->writtenRotation = o.localEulerAngles.z;
        if (dynamic) CarryDescendants(*s, from, fromAngle);
    }
    for (ColliderState* c : childColliders)
        if (c->fixture && !(c->component->gameObject()->lossyScale() == c->scale)) RefreshGeometry(*c);
}

void WorldImpl::SortBodies() {
    if (bodiesSorted) return;
    std::stable_sort(bodies.begin(), bodies.end(), [](auto& a, auto& b) { return a->depth < b->depth; });
    bodiesSorted = true;
}

// Dynamic bodies below a teleported one keep their pose relative to it, as their transforms do.
void WorldImpl::CarryDescendants(const BodyState& moved, const b2Transform& from, float fromAngle) {
    b2Body* mb = moved.body;
    for (auto& d : bodies) {
        b2Body* db = d->body;
        if (d.get() == &moved || d->type() != BodyType::Dynamic || !d->object->IsChildOf(moved.object))
            continue;
        b2Vec2 rel = b2MulT(from, db->GetPosition());
        db->SetTransform(b2Mul(mb->GetTransform(), rel), mb->GetAngle() + db->GetAngle() - fromAngle);
    }
}

void WorldImpl::PullTransforms() {
    SortBodies();
    // Parents first, so that a child's local pose is taken against its parent's new pose. The
    // pieces of one ring come one after another and share their parent's inverse.
    const SceneObject* parent = nullptr;
    Affine2 toParent;
    for (auto& s : bodies) {
        b2Body* b = s->body;
        s->fresh = false;
        if (s->type() == BodyType::Static || !s->simulated()) continue;
        SceneObject& o = *s->object;
        if (o.parent() && o.parent() != parent) {
            parent = o.parent();
            toParent = parent->localToWorld().Inverse();
        }
        Vec2 local = o.parent() ? toParent.Apply(V2(b->GetPosition())) : V2(b->GetPosition());
        o.localPosition.x = local.x;
        o.localPosition.y = local.y;
        if (!b->IsFixedRotation()) o.SetRotation(b->GetAngle() * kRadToDeg);
        s->writtenLocal = o.localPosition.xy();
        s->writtenRotation = o.localEulerAngles.z;
    }
}

void WorldImpl::Step(float dt, int velocityIterations, int positionIterations) {
    ConnectJoints();
    PushTransforms();
    UpdateJointSprings();
    stepping = true;
    b2Timer timer;
    // Contacts are found where the bodies are now; the solver does the rest, contacts and springs
    // together.
    FindContacts(dt);
    solver.Step(*this, dt, velocityIterations, positionIterations);
    stepMs = timer.GetMilliseconds();
    stepping = false;
    PullTransforms();
    Dispatch();
}

}  // namespace physics_detail
}  // namespace platform
