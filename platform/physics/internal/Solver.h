#pragma once
// The world's own constraint solver. The world finds the contacts (WorldContacts.cpp); this solves
// their points and the springs together, in the same passes, over flat arrays of all
// bodies at once, then integrates and writes the bodies back. The maths is Box2D's sequential
// impulses (soft springs with hard limits, friction, restitution, warm starting, position
// correction), so piles settle as they did when Box2D solved them; what goes is the island
// search, the per-joint virtual calls and the sines and cosines of bodies that never turn.
#include <box2d/box2d.h>

#include <cstdint>
#include <span>
#include <vector>

namespace platform::physics_detail {

struct JointState;
struct WorldImpl;

class Solver {
public:
    // One step of dt: gravity and damping, velocity passes, integration, position passes. The
    // contacts are as the world's contact finding left them for this step.
    void Step(WorldImpl& world, float dt, int velocityIterations, int positionIterations);

private:
    struct Motion {
        float vx, vy, w;
    };
    struct Pose {
        float cx, cy, a;  // centre of mass and angle
        float s, c;       // sine and cosine of a
    };
    struct Inertia {
        float invMass, invI;
        float lcx, lcy;  // centre of mass in the body's frame
    };
    struct Point {
        float rAx, rAy, rBx, rBy;  // from each centre of mass to the point
        float normalImpulse, tangentImpulse;
        float normalMass, tangentMass, velocityBias;
        float localX, localY;  // the manifold's point, for the position passes
    };
    struct Contact {
        int a, b;
        float invMassA, invMassB, invIA, invIB;
        float nx, ny;
        float friction;
        float radiusA, radiusB;
        int type;  // b2Manifold::Type
        int pointCount;
        bool linear;
        float localNormalX, localNormalY, localPointX, localPointY;
        Point points[b2_maxManifoldPoints];
        b2Manifold* manifold;  // where the impulses are kept between steps
    };
    // A spring's set-up changes only with its settings, its bodies' masses and the step's length;
    // it is kept between steps and made again when one of them changes.
    struct Spring {
        int a, b;
        float invMassA, invMassB, invIA, invIB;
        float lcAx, lcAy, lcBx, lcBy;  // anchors (the bodies' origins) from the centres of mass
        float rAx, rAy, rBx, rBy, ux, uy;
        float length, minLength, maxLength;
        float stiffness;
        float mass, invK, softMass, gamma, bias, lowerBias, upperBias;
        float impulse, lowerImpulse, upperImpulse;
        bool soft, limited, linear;
        bool plain;   // limited, soft and linear: a ring's
        bool turns;   // a body can turn, so the effective mass follows the direction each step
        bool offset;  // an anchor lies off its body's centre of mass (a ring's pieces' do not)
        JointState* state;
    };

    void LoadBodies(WorldImpl& world, float dt);
    void LoadContacts(WorldImpl& world, float dt);
    void WarmStartContacts(float dtRatio);
    void BuildSprings(WorldImpl& world, float dt);
    void OrderSprings();
    void RetuneSprings(WorldImpl& world, float dt);
    void SetUp(Spring& s, const JointState& js, float dt) const;
    static void SetMasses(Spring& s, float invK);
    void LoadSprings(float dt, float dtRatio);
    std::span<Contact> Contacts() { return {contacts_.data(), contactCount_}; }
    void SolveVelocities();
    template <bool Plain>
    void SolveSpring(Spring& s);
    void StoreImpulses();
    void Integrate(float dt);
    // Every contact, or only those against a body that cannot move.
    bool SolveContactPositions(bool againstStillOnly = false);
    bool SolveSpringPositions();
    void StoreBodies();

    std::vector<b2Body*> bodies_;
    std::vector<Motion> motion_;
    std::vector<Pose> pose_;
    std::vector<Inertia> inertia_;
    std::vector<unsigned char> moves_;  // enabled and not static
    std::vector<unsigned char> enabled_;
    std::vector<Contact> contacts_;  // slots kept between steps; the first contactCount_ are solved
    size_t contactCount_ = 0;
    std::vector<Spring> springs_;
    // A body came, went, moved in the arrays, was switched off or on, or became movable or not: the
    // set of springs is made again.
    bool bodiesChanged_ = true;
    std::vector<unsigned char> retuned_;  // the body's mass changed this step
    bool anyRetuned_ = false;
    uint32_t springsVersion_ = 0;
    float springsDt_ = 0;
    std::vector<int> springLevel_, bodyLevel_, levelStart_;  // for ordering the springs
    std::vector<Spring> ordered_;
    float invDt0_ = 0;  // of the last step, to scale the carried impulses
};

}  // namespace platform::physics_detail
