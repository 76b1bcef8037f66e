#pragma once
// Box2D-facing state behind the physics components. Only platform/physics sources (and the physics
// benchmark, which compares against raw Box2D) include this header.
#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/Body2D.h"
#include "platform/physics/internal/BroadPhase.h"
#include "platform/physics/internal/ContactTable.h"
#include "platform/physics/internal/Solver.h"

namespace platform {
class Collider;
class Component;
class Scene;
class SceneObject;
class SpringJoint2D;
}  // namespace platform

namespace platform::physics_detail {

// A collider's shape in its object's local units, before scale.
struct ShapeBuilder {
    enum class Kind { Circle, Box };
    Kind kind = Kind::Circle;
    Vec2 centre;
    float radius = 0;
    Vec2 halfSize;
};

struct ColliderState;
struct WorldImpl;

struct BodyState {
    WorldImpl* world = nullptr;
    Body2D* component = nullptr;  // nullptr: the static holder of a collider that has no body
    SceneObject* object = nullptr;
    b2Body* body = nullptr;  // holds the pose, velocity and mass; never enabled in Box2D
    uint32_t id = 0;         // shapes of one body never touch
    std::vector<ColliderState*> colliders;
    int depth = 0;
    Vec2 writtenLocal;  // local pose last written from the simulation (or found at creation)
    float writtenRotation = 0;
    uint32_t massVersion = 0;
    Vec2 scale;                 // object scale its own object's colliders were last checked against
    bool fresh = true;          // not stepped yet: its transform rules, as set right after creation
    int solverIndex = -1;       // in the solver's arrays, from the last step
    bool refusedPairs = false;  // a pair was refused while this body and the other were held still
    float lastPose[4] = {NAN, NAN, NAN, NAN};  // x, y, sine, cosine at the last contact finding
    bool still = false;                        // not moved (nor reshaped) since the last contact finding
    bool reshaped = false;
    // As the game sees it; Box2D keeps a dynamic body dynamic whatever this says.
    BodyType type() const { return component ? component->bodyType() : BodyType::Static; }
    bool simulated() const { return !component || component->simulated(); }
};

struct ColliderState {
    WorldImpl* world = nullptr;
    Collider* component = nullptr;
    uint32_t id = 0;  // join order, the key of trigger pairs
    BodyState* body = nullptr;
    b2Fixture* fixture = nullptr;
    Vec2 scale;            // object scale the shape was built with
    bool trigger = false;  // as the fixture was built
    // In the broad phase while its body is simulated, with a fat box it leaves only when it moves
    // far enough.
    uint32_t proxy = BroadPhase::kNone;
    b2Vec2 lastCentre{};      // of its box at the last step, to stretch the fat box the way it moves
    b2Vec2 centre{};          // a circle's, in the world, as its box was last found
    bool boxKept = false;     // this step: the same fat box and filter as the last, so its contacts live
    bool rebox = true;        // look for its pairs at the next step (new, refiltered, let go)
    bool refiltered = false;  // its contacts ask the filter again at the next step
    std::vector<uint64_t> contactKeys;  // of its live contacts
};

// A spring as the solver sees it: connected while both bodies are set.
struct JointState {
    WorldImpl* world = nullptr;
    SpringJoint2D* component = nullptr;
    BodyState* a = nullptr;
    BodyState* b = nullptr;
    uint32_t massVersionA = 0, massVersionB = 0;
    bool dirty = true;
    float length = 1, minLength = 0, maxLength = FLT_MAX;
    float stiffness = 0, damping = 0;                       // from the frequency and the bodies' masses
    float impulse = 0, lowerImpulse = 0, upperImpulse = 0;  // of the last step, to start the next from
    int solverSlot = -1;  // in the solver's springs, while the set of springs stays as it is
    void MarkDirty();
    void Disconnect();
};

// A pair of colliders, at least one a trigger, that have touched.
struct Pair {
    ColliderState* a = nullptr;  // a->id < b->id
    ColliderState* b = nullptr;
    bool touching = false;   // its contact says so
    bool lost = false;       // the contact went away outside a step (a shape rebuilt): geometry decides
    bool delivered = false;  // enter delivered and exit not yet
};

struct WorldImpl final {
    WorldImpl();
    // The world of the scene the component's object is in, made on first use.
    static WorldImpl& Of(const Component& c);
    ~WorldImpl();
    WorldImpl(const WorldImpl&) = delete;
    WorldImpl& operator=(const WorldImpl&) = delete;

    // Box2D keeps the bodies and shapes and lends its shape routines; contacts are found here.
    b2World world;
    std::vector<std::unique_ptr<BodyState>> bodies;  // sorted by depth before write-back
    bool bodiesSorted = true;
    std::vector<std::unique_ptr<ColliderState>> colliders;  // in join order
    std::vector<ColliderState*> childColliders;             // on an object below their body's, in join order
    std::vector<std::unique_ptr<JointState>> joints;
    std::unordered_map<uint64_t, Pair> pairs;
    std::vector<uint64_t> changed;  // pairs whose contact began or ended during the step
    std::vector<uint64_t> lost;     // pairs whose contact went away outside a step
    std::vector<Contact> contacts;  // in the order they were made; ended ones have no colliders
    size_t endedContacts = 0;       // slots of ended contacts, dropped once they are many
    bool refiltered = false;        // a collider's filter changed since the last step
    ContactIndex contactIndex;
    BroadPhase broadPhase;
    std::vector<ColliderState*> proxyColliders;  // by proxy
    std::vector<std::pair<uint32_t, uint32_t>> candidates;
    uint32_t nextColliderId = 1;
    uint32_t nextBodyId = 1;
    int nextGroup = 0;
    bool stepping = false;
    bool springsDirty = false;    // a joint's settings or a body's mass changed since the last step
    uint32_t springsVersion = 0;  // moves whenever a spring comes or goes
    std::vector<JointState*> retunedJoints;  // set up anew since the solver last took them
    bool jointsPending = false;              // a joint may be waiting for its bodies
    Solver solver;
    float stepMs = 0;  // the last step: contact finding and the solver

    // Membership, called by the components' OnEnable/OnDisable.
    void AddBody(Body2D& c);
    void RemoveBody(Body2D& c);
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c, bool deliverExits = true);
    void AddJoint(SpringJoint2D& c);
    void RemoveJoint(SpringJoint2D& c);

    // Setting changes from the components.
    void ApplyBodySettings(BodyState& s);
    void SetBodyType(BodyState& s, BodyType type);
    void RebuildFixture(ColliderState& s);   // trigger flag changed
    void RefreshGeometry(ColliderState& s);  // size or scale changed: the fixture is kept
    void Reshape(ColliderState& s);          // the shape alone, for a body's colliders at once
    void Reshaped(BodyState& b);             // then the body's mass
    void ApplyFixtureSettings(ColliderState& s);
    void MassChanged(BodyState& b) {
        ++b.massVersion;
        springsDirty = true;
    }

    void Step(float dt, int velocityIterations, int positionIterations);
    // Pairs, manifolds and the triggers' touching starts and stops, where the bodies are now,
    // with points for shapes that may meet within the coming step of dt.
    void FindContacts(float dt);
    bool Lives(const Contact& k) const;
    void UpdateContact(Contact& k, float dt);
    void UpdateManifold(Contact& k, float dt);  // a pair with a box in it
    float Margin(const Contact& k, float dt) const;
    void DropContacts(ColliderState& s);
    void EndContact(Contact& k);
    size_t ContactCount() const { return contacts.size() - endedContacts; }

    // Queries.
    Rect Bounds(const ColliderState& s) const;

    // Internals.
    BodyState* NearestBody(const SceneObject* from) const;
    void Attach(ColliderState& s);
    void Detach(ColliderState& s);
    void DestroyHolderIfEmpty(BodyState* b);
    void AdoptColliders(BodyState& b);
    void ConnectJoints();
    void UpdateJointSprings();
    void SortBodies();
    void PushTransforms();
    void CarryDescendants(const BodyState& moved, const b2Transform& from, float fromAngle);
    void PullTransforms();
    void TriggerBegan(ColliderState* a, ColliderState* b);
    void TriggerEnded(ColliderState* a, ColliderState* b);
    bool Desired(const Pair& p) const;
    void Dispatch();
    void DropPairs(ColliderState& s, bool deliverExits);
    static void Deliver(Collider& self, Collider& other, bool enter);
    static b2Shape* ShapeInBodyFrame(const ColliderState& s, const BodyState& b, b2CircleShape& circle,
                                     b2PolygonShape& box);
};

b2Vec2 B2(Vec2 v);
Vec2 V2(b2Vec2 v);
ColliderState* StateOf(b2Fixture* f);
bool IsTrigger(b2Fixture* f);
// Whether two shapes touch as their contact would say (a manifold with points).
bool Touching(const b2Shape& a, const b2Transform& xfA, const b2Shape& b, const b2Transform& xfB);

inline uint64_t PairKey(uint32_t a, uint32_t b) {
    return a < b ? (uint64_t(a) << 32) | b : (uint64_t(b) << 32) | a;
}

}  // namespace platform::physics_detail
