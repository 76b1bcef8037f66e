#include "platform/physics/internal/Solver.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "platform/physics/internal/PhysicsInternal.h"

namespace platform::physics_detail {

namespace {

constexpr int kLimitPasses = 2;

}  // namespace

void Solver::Step(WorldImpl& world, float dt, int velocityIterations, int positionIterations) {
    if (dt <= 0) return;
    // Impulses carried from the last step are scaled to this one, as Box2D does for a changed dt.
    const float dtRatio = invDt0_ * dt;
    LoadBodies(world, dt);
    LoadContacts(world, dt);
    WarmStartContacts(dtRatio);
    if (bodiesChanged_ || world.springsVersion != springsVersion_ || dt != springsDt_)
        BuildSprings(world, dt);
    else if (anyRetuned_ || !world.retunedJoints.empty())
        RetuneSprings(world, dt);
    LoadSprings(dt, dtRatio);
    for (int i = 0; i < velocityIterations; ++i) SolveVelocities();
    StoreImpulses();
    Integrate(dt);
    for (int i = 0; i < positionIterations; ++i) {
        const bool contactsDone = SolveContactPositions();
        const bool springsDone = SolveSpringPositions();
        if (contactsDone && springsDone) break;
    }
    // Each pass ends with the limits, but the next pass's contacts push a squeezed ring in again;
    // a tall pile's bottom rings would end the step past their limits. The limits get the last
    // word.
    for (int i = 0; i < kLimitPasses; ++i) SolveSpringPositions();
    // Except against what cannot move (walls, the floor, a frozen pile): a ring squeezed against a
    // wall would end the step with a piece inside it.
    SolveContactPositions(true);
    StoreBodies();
    invDt0_ = 1 / dt;
}

// Box2D's order: the contacts take up last step's impulses, then the springs theirs.
void Solver::WarmStartContacts(float dtRatio) {
    for (Contact& k : Contacts()) {
        Motion& A = motion_[k.a];
        Motion& B = motion_[k.b];
        const float tx = k.ny, ty = -k.nx;
        for (int j = 0; j < k.pointCount; ++j) {
            Point& p = k.points[j];
            p.normalImpulse *= dtRatio;
            p.tangentImpulse *= dtRatio;
            const float px = p.normalImpulse * k.nx + p.tangentImpulse * tx;
            const float py = p.normalImpulse * k.ny + p.tangentImpulse * ty;
            A.w -= k.invIA * (p.rAx * py - p.rAy * px);
            A.vx -= k.invMassA * px;
            A.vy -= k.invMassA * py;
            B.w += k.invIB * (p.rBx * py - p.rBy * px);
            B.vx += k.invMassB * px;
            B.vy += k.invMassB * py;
        }
    }
}

void Solver::LoadBodies(WorldImpl& world, float h) {
    const b2Vec2 g = world.world.GetGravity();
    const size_t n = world.bodies.size();
    // The springs' set-up holds body indices and masses: a change to either sets them up again.
    if (n != bodies_.size()) bodiesChanged_ = true;
    anyRetuned_ = false;
    retuned_.resize(n);
    bodies_.resize(n);
    motion_.resize(n);
    pose_.resize(n);
    inertia_.resize(n);
    moves_.resize(n);
    enabled_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        BodyState& s = *world.bodies[i];
        b2Body* b = s.body;
        s.solverIndex = static_cast<int>(i);
        const b2Rot& q = b->GetTransform().q;
        const b2Vec2 c = b->GetWorldCenter();
        const b2Vec2 lc = b->GetLocalCenter();
        pose_[i] = {c.x, c.y, b->GetAngle(), q.s, q.c};
        const BodyType type = s.type();
        const bool dynamic = type == BodyType::Dynamic;
        float invMass = 0, invI = 0;
        if (dynamic) {
            const float m = b->GetMass();
            invMass = m > 0 ? 1 / m : 0;
            if (!b->IsFixedRotation()) {
                const float I = b->GetInertia() - m * b2Dot(lc, lc);  // about the centre of mass
                invI = I > 0 ? 1 / I : 0;
            }
        }
        const bool enabled = s.simulated();
        Inertia& in = inertia_[i];
        if (bodies_[i] != b || enabled_[i] != enabled || (in.invMass + in.invI == 0) != (invMass + invI == 0))
            bodiesChanged_ = true;
        const bool retuned = in.invMass != invMass || in.invI != invI || in.lcx != lc.x || in.lcy != lc.y;
        retuned_[i] = retuned;
        anyRetuned_ = anyRetuned_ || retuned;
        bodies_[i] = b;
        in = {invMass, invI, lc.x, lc.y};
        b2Vec2 v = b->GetLinearVelocity();
        float w = b->GetAngularVelocity();
        if (dynamic && enabled) {
            v += h * b->GetGravityScale() * g;
            v *= 1.0f / (1.0f + h * b->GetLinearDamping());
            w *= 1.0f / (1.0f + h * b->GetAngularDamping());
        }
        motion_[i] = {v.x, v.y, w};
        moves_[i] = enabled && type != BodyType::Static;
        enabled_[i] = enabled;
    }
}

void Solver::LoadContacts(WorldImpl& world, float h) {
    // Slots for every contact, kept between steps: a steady world fills slots it already has.
    const size_t slots = world.contacts.size();
    if (contacts_.size() < slots) contacts_.resize(slots);
    size_t count = 0;
    // Newest first, the order Box2D solved its contacts in.
    for (auto it = world.contacts.rbegin(); it != world.contacts.rend(); ++it) {
        physics_detail::Contact& c = *it;
        // Points of shapes still apart are solved too (speculative ones): they may close only
        // the gap.
        if (c.trigger || c.manifold.pointCount == 0) continue;
        const int ia = c.a->body->solverIndex, ib = c.b->body->solverIndex;
        const Inertia& A = inertia_[ia];
        const Inertia& B = inertia_[ib];
        if (A.invMass + A.invI + B.invMass + B.invI == 0) continue;
        b2Manifold* m = &c.manifold;
        Contact& k = contacts_[count++];
        k.a = ia;
        k.b = ib;
        k.invMassA = A.invMass;
        k.invMassB = B.invMass;
        k.invIA = A.invI;
        k.invIB = B.invI;
        k.friction = c.friction;
        k.radiusA = c.shapeA->m_radius;
        k.radiusB = c.shapeB->m_radius;
        k.type = m->type;
        k.pointCount = m->pointCount;
        k.localNormalX = m->localNormal.x;
        k.localNormalY = m->localNormal.y;
        k.localPointX = m->localPoint.x;
        k.localPointY = m->localPoint.y;
        k.manifold = m;
        // Bodies that cannot turn and do not: the angular terms are all zero.
        k.linear =
            k.pointCount == 1 && A.invI == 0 && B.invI == 0 && motion_[ia].w == 0 && motion_[ib].w == 0;

        const Pose& pa = pose_[ia];
        const Pose& pb = pose_[ib];
        b2Transform xfA, xfB;
        xfA.q.s = pa.s;
        xfA.q.c = pa.c;
        xfA.p = b2Vec2(pa.cx, pa.cy) - b2Mul(xfA.q, b2Vec2(A.lcx, A.lcy));
        xfB.q.s = pb.s;
        xfB.q.c = pb.c;
        xfB.p = b2Vec2(pb.cx, pb.cy) - b2Mul(xfB.q, b2Vec2(B.lcx, B.lcy));
        b2WorldManifold wm;
        wm.Initialize(m, xfA, k.radiusA, xfB, k.radiusB);
        k.nx = wm.normal.x;
        k.ny = wm.normal.y;
        const float tx = k.ny, ty = -k.nx;
        const float restitution = c.restitution, threshold = c.restitutionThreshold;
        const Motion& va = motion_[ia];
        const Motion& vb = motion_[ib];
        for (int j = 0; j < k.pointCount; ++j) {
            const b2ManifoldPoint& mp = m->points[j];
            Point& p = k.points[j];
            p.normalImpulse = mp.normalImpulse;
            p.tangentImpulse = mp.tangentImpulse;
            p.localX = mp.localPoint.x;
            p.localY = mp.localPoint.y;
            p.rAx = wm.points[j].x - pa.cx;
            p.rAy = wm.points[j].y - pa.cy;
            p.rBx = wm.points[j].x - pb.cx;
            p.rBy = wm.points[j].y - pb.cy;
            const float rnA = p.rAx * k.ny - p.rAy * k.nx, rnB = p.rBx * k.ny - p.rBy * k.nx;
            const float kNormal = A.invMass + B.invMass + A.invI * rnA * rnA + B.invI * rnB * rnB;
            p.normalMass = kNormal > 0 ? 1 / kNormal : 0;
            const float rtA = p.rAx * ty - p.rAy * tx, rtB = p.rBx * ty - p.rBy * tx;
            const float kTangent = A.invMass + B.invMass + A.invI * rtA * rtA + B.invI * rtB * rtB;
            p.tangentMass = kTangent > 0 ? 1 / kTangent : 0;
            // A point still apart lets the shapes approach by its gap over the step and no
            // more; a touching one takes restitution against the speed of approach before this
            // step's impulses.
            const float separation = wm.separations[j];
            if (separation > 0) {
                p.velocityBias = -separation / h;
                continue;
            }
            const float dvx = vb.vx - vb.w * p.rBy - va.vx + va.w * p.rAy;
            const float dvy = vb.vy + vb.w * p.rBx - va.vy - va.w * p.rAx;
            const float vRel = dvx * k.nx + dvy * k.ny;
            p.velocityBias = vRel < -threshold ? -restitution * vRel : 0;
        }
    }
    contactCount_ = count;
}

void Solver::BuildSprings(WorldImpl& world, float h) {
    springs_.resize(world.joints.size());
    size_t count = 0;
    for (auto& j : world.joints) {
        JointState& js = *j;
        if (!js.a) continue;  // waiting for its bodies
        const int ia = js.a->solverIndex, ib = js.b->solverIndex;
        if (!enabled_[ia] || !enabled_[ib]) continue;
        const Inertia& A = inertia_[ia];
        const Inertia& B = inertia_[ib];
        if (A.invMass + A.invI + B.invMass + B.invI == 0) continue;  // nothing it could move
        Spring& s = springs_[count++];
        s.a = ia;
        s.b = ib;
        s.state = &js;
        // The step carries the impulses on; a spring set up again takes them from where they are kept.
        s.impulse = js.impulse;
        s.lowerImpulse = js.lowerImpulse;
        s.upperImpulse = js.upperImpulse;
        SetUp(s, js, h);
    }
    springs_.resize(count);
    OrderSprings();
    for (size_t i = 0; i < springs_.size(); ++i) springs_[i].state->solverSlot = static_cast<int>(i);
    world.retunedJoints.clear();
    springsVersion_ = world.springsVersion;
    springsDt_ = h;
    bodiesChanged_ = false;
}

// Only the springs whose settings or bodies' masses changed: a growing jelly's, or those of the
// bodies a freeze stops.
void Solver::RetuneSprings(WorldImpl& world, float h) {
    for (JointState* js : world.retunedJoints) {
        const size_t slot = static_cast<size_t>(js->solverSlot);
        if (js->solverSlot >= 0 && slot < springs_.size() && springs_[slot].state == js)
            SetUp(springs_[slot], *js, h);
    }
    world.retunedJoints.clear();
    if (!anyRetuned_) return;
    for (Spring& s : springs_)
        if (retuned_[s.a] || retuned_[s.b]) SetUp(s, *s.state, h);
}

void Solver::SetUp(Spring& s, const JointState& js, float h) const {
    const Inertia& A = inertia_[s.a];
    const Inertia& B = inertia_[s.b];
    s.invMassA = A.invMass;
    s.invMassB = B.invMass;
    s.invIA = A.invI;
    s.invIB = B.invI;
    s.lcAx = -A.lcx;
    s.lcAy = -A.lcy;
    s.lcBx = -B.lcx;
    s.lcBy = -B.lcy;
    s.length = js.length;
    s.minLength = js.minLength;
    s.maxLength = js.maxLength;
    s.stiffness = js.stiffness;
    s.turns = A.invI != 0 || B.invI != 0;
    s.offset = s.lcAx != 0 || s.lcAy != 0 || s.lcBx != 0 || s.lcBy != 0;
    s.limited = s.minLength < s.maxLength;
    s.soft = s.limited && js.stiffness > 0;
    if (s.soft) {
        const float gamma = h * (js.damping + h * js.stiffness);
        s.gamma = gamma != 0 ? 1 / gamma : 0;
    } else {
        s.gamma = 0;
    }
    if (!s.turns) SetMasses(s, A.invMass + B.invMass);
}

// The spring's effective masses, hard and soft, from its inverse mass along its direction.
void Solver::SetMasses(Spring& s, float invK) {
    s.invK = invK;
    s.mass = invK != 0 ? 1 / invK : 0;
    const float soft = invK + s.gamma;
    s.softMass = !s.soft ? s.mass : soft != 0 ? 1 / soft : 0;
}

// Springs are solved one after another, each reading what the last wrote. Two springs that share
// no body do not depend on each other, so they may swap places without changing a single bit of
// the result: each spring moves to the earliest level after the last spring on either of its
// bodies. One level's springs then touch different bodies, and the processor can work on several
// at once instead of waiting for each body's velocity to be written back.
void Solver::OrderSprings() {
    const size_t n = springs_.size();
    bodyLevel_.assign(bodies_.size(), -1);
    springLevel_.resize(n);
    int levels = 0;
    for (size_t i = 0; i < n; ++i) {
        const Spring& s = springs_[i];
        const int level = std::max(bodyLevel_[s.a], bodyLevel_[s.b]) + 1;
        bodyLevel_[s.a] = bodyLevel_[s.b] = level;
        springLevel_[i] = level;
        levels = std::max(levels, level + 1);
    }
    levelStart_.assign(static_cast<size_t>(levels) + 1, 0);
    for (int level : springLevel_) ++levelStart_[static_cast<size_t>(level) + 1];
    for (size_t l = 1; l < levelStart_.size(); ++l) levelStart_[l] += levelStart_[l - 1];
    ordered_.resize(n);
    for (size_t i = 0; i < n; ++i)
        ordered_[static_cast<size_t>(levelStart_[springLevel_[i]]++)] = springs_[i];
    springs_.swap(ordered_);
}

void Solver::LoadSprings(float h, float dtRatio) {
    const float invDt = 1 / h;
    for (Spring& s : springs_) {
        const int ia = s.a, ib = s.b;
        const Pose& pa = pose_[ia];
        const Pose& pb = pose_[ib];
        if (s.offset) {
            s.rAx = pa.c * s.lcAx - pa.s * s.lcAy;
            s.rAy = pa.s * s.lcAx + pa.c * s.lcAy;
            s.rBx = pb.c * s.lcBx - pb.s * s.lcBy;
            s.rBy = pb.s * s.lcBx + pb.c * s.lcBy;
        } else {
            s.rAx = s.rAy = s.rBx = s.rBy = 0;
        }
        float ux = pb.cx + s.rBx - pa.cx - s.rAx, uy = pb.cy + s.rBy - pa.cy - s.rAy;
        const float current = std::sqrt(ux * ux + uy * uy);
        s.impulse *= dtRatio;
        s.lowerImpulse *= dtRatio;
        s.upperImpulse *= dtRatio;
        if (current > b2_linearSlop) {
            ux /= current;
            uy /= current;
        } else {
            ux = uy = 0;
            s.impulse = s.lowerImpulse = s.upperImpulse = 0;
        }
        s.ux = ux;
        s.uy = uy;
        if (s.turns) {
            const float crAu = s.rAx * uy - s.rAy * ux, crBu = s.rBx * uy - s.rBy * ux;
            SetMasses(s, s.invMassA + s.invIA * crAu * crAu + s.invMassB + s.invIB * crBu * crBu);
        }
        Motion& va = motion_[ia];
        Motion& vb = motion_[ib];
        s.linear = !s.turns && va.w == 0 && vb.w == 0;
        s.plain = s.linear && s.limited && s.soft;
        s.bias = s.soft ? (current - s.length) * h * s.stiffness * s.gamma : 0;
        // Speculative limits: a piece may close the gap to a limit in one step, not pass it.
        s.lowerBias = std::min(std::max(0.f, current - s.minLength) * invDt, FLT_MAX);
        s.upperBias = std::min(std::max(0.f, s.maxLength - current) * invDt, FLT_MAX);
        const float total = s.impulse + s.lowerImpulse - s.upperImpulse;
        const float px = total * ux, py = total * uy;
        va.vx -= s.invMassA * px;
        va.vy -= s.invMassA * py;
        vb.vx += s.invMassB * px;
        vb.vy += s.invMassB * py;
        if (s.turns) {
            va.w -= s.invIA * (s.rAx * py - s.rAy * px);
            vb.w += s.invIB * (s.rBx * py - s.rBy * px);
        }
    }
}

// The three rows of a spring share one direction, so the speed along it after each row's impulse
// follows from the impulse alone; the bodies are read and written once. A ring's springs are all
// plain (limited, soft, between bodies that do not turn): their own copy has no tests of the kind.
template <bool Plain>
void Solver::SolveSpring(Spring& s) {
    Motion& A = motion_[s.a];
    Motion& B = motion_[s.b];
    const bool linear = Plain || s.linear;
    float cdot = linear ? s.ux * (B.vx - A.vx) + s.uy * (B.vy - A.vy)
                        : s.ux * (B.vx - B.w * s.rBy - A.vx + A.w * s.rAy) +
                              s.uy * (B.vy + B.w * s.rBx - A.vy - A.w * s.rAx);
    float total;
    if (Plain || s.limited) {
        const float l = Plain || s.soft ? -s.softMass * (cdot + s.bias + s.gamma * s.impulse) : 0;
        s.impulse += l;
        cdot += l * s.invK;
        total = l;
        // A limit that holds no impulse and that this speed does not reach takes none: most
        // springs of a pile are between their limits.
        if (s.lowerImpulse > 0 || cdot + s.lowerBias < 0) {
            const float lower = std::max(0.f, s.lowerImpulse - s.mass * (cdot + s.lowerBias));
            const float dl = lower - s.lowerImpulse;
            s.lowerImpulse = lower;
            cdot += dl * s.invK;
            total += dl;
        }
        if (s.upperImpulse > 0 || s.upperBias - cdot < 0) {
            const float upper = std::max(0.f, s.upperImpulse - s.mass * (s.upperBias - cdot));
            total -= upper - s.upperImpulse;
            s.upperImpulse = upper;
        }
    } else {
        total = -s.mass * cdot;
        s.impulse += total;
    }
    const float px = total * s.ux, py = total * s.uy;
    A.vx -= s.invMassA * px;
    A.vy -= s.invMassA * py;
    B.vx += s.invMassB * px;
    B.vy += s.invMassB * py;
    if (!linear) {
        A.w -= s.invIA * (s.rAx * py - s.rAy * px);
        B.w += s.invIB * (s.rBx * py - s.rBy * px);
    }
}

void Solver::SolveVelocities() {
    for (Spring& s : springs_) {
        if (s.plain)
            SolveSpring<true>(s);
        else
            SolveSpring<false>(s);
    }
    for (Contact& k : Contacts()) {
        Motion& A = motion_[k.a];
        Motion& B = motion_[k.b];
        const float nx = k.nx, ny = k.ny, tx = ny, ty = -nx;
        if (k.linear) {
            // One point between bodies that do not turn: the friction impulse leaves the normal
            // speed as it was, so both rows read the same relative velocity.
            Point& p = k.points[0];
            const float dvx = B.vx - A.vx, dvy = B.vy - A.vy;
            const float maxFriction = k.friction * p.normalImpulse;
            const float vt = dvx * tx + dvy * ty;
            const float tangent =
                std::clamp(p.tangentImpulse - p.tangentMass * vt, -maxFriction, maxFriction);
            const float lt = tangent - p.tangentImpulse;
            p.tangentImpulse = tangent;
            const float vn = dvx * nx + dvy * ny;
            const float normal = std::max(p.normalImpulse - p.normalMass * (vn - p.velocityBias), 0.f);
            const float ln = normal - p.normalImpulse;
            p.normalImpulse = normal;
            const float px = ln * nx + lt * tx, py = ln * ny + lt * ty;
            A.vx -= k.invMassA * px;
            A.vy -= k.invMassA * py;
            B.vx += k.invMassB * px;
            B.vy += k.invMassB * py;
            continue;
        }
        float vax = A.vx, vay = A.vy, wa = A.w, vbx = B.vx, vby = B.vy, wb = B.w;
        auto apply = [&](const Point& p, float px, float py) {
            vax -= k.invMassA * px;
            vay -= k.invMassA * py;
            wa -= k.invIA * (p.rAx * py - p.rAy * px);
            vbx += k.invMassB * px;
            vby += k.invMassB * py;
            wb += k.invIB * (p.rBx * py - p.rBy * px);
        };
        // Friction first, bounded by the normal impulse of the last pass.
        for (int j = 0; j < k.pointCount; ++j) {
            Point& p = k.points[j];
            const float dvx = vbx - wb * p.rBy - vax + wa * p.rAy;
            const float dvy = vby + wb * p.rBx - vay - wa * p.rAx;
            const float vt = dvx * tx + dvy * ty;
            const float maxFriction = k.friction * p.normalImpulse;
            const float next = std::clamp(p.tangentImpulse - p.tangentMass * vt, -maxFriction, maxFriction);
            const float l = next - p.tangentImpulse;
            p.tangentImpulse = next;
            apply(p, l * tx, l * ty);
        }
        for (int j = 0; j < k.pointCount; ++j) {
            Point& p = k.points[j];
            const float dvx = vbx - wb * p.rBy - vax + wa * p.rAy;
            const float dvy = vby + wb * p.rBx - vay - wa * p.rAx;
            const float vn = dvx * nx + dvy * ny;
            const float next = std::max(p.normalImpulse - p.normalMass * (vn - p.velocityBias), 0.f);
            const float l = next - p.normalImpulse;
            p.normalImpulse = next;
            apply(p, l * nx, l * ny);
        }
        A = {vax, vay, wa};
        B = {vbx, vby, wb};
    }
}

void Solver::StoreImpulses() {
    for (Contact& k : Contacts())
        for (int j = 0; j < k.pointCount; ++j) {
            k.manifold->points[j].normalImpulse = k.points[j].normalImpulse;
            k.manifold->points[j].tangentImpulse = k.points[j].tangentImpulse;
        }
    for (Spring& s : springs_) {
        s.state->impulse = s.impulse;
        s.state->lowerImpulse = s.lowerImpulse;
        s.state->upperImpulse = s.upperImpulse;
    }
}

void Solver::Integrate(float h) {
    for (size_t i = 0; i < bodies_.size(); ++i) {
        if (!moves_[i]) continue;
        Motion& m = motion_[i];
        const float tx = h * m.vx, ty = h * m.vy;
        if (tx * tx + ty * ty > b2_maxTranslationSquared) {
            const float ratio = b2_maxTranslation / std::sqrt(tx * tx + ty * ty);
            m.vx *= ratio;
            m.vy *= ratio;
        }
        const float rotation = h * m.w;
        if (rotation * rotation > b2_maxRotationSquared) m.w *= b2_maxRotation / std::fabs(rotation);
        Pose& p = pose_[i];
        p.cx += h * m.vx;
        p.cy += h * m.vy;
        if (m.w != 0) {
            p.a += h * m.w;
            p.s = std::sin(p.a);
            p.c = std::cos(p.a);
        }
    }
}

namespace {

// A vector of a body's frame in world axes, given the sine and cosine of the body's angle.
b2Vec2 Turn(float s, float c, float x, float y) { return {c * x - s * y, s * x + c * y}; }
// A point of a body's frame in the world, from the body's origin.
b2Vec2 At(b2Vec2 o, float s, float c, float x, float y) { return {o.x + c * x - s * y, o.y + s * x + c * y}; }

// Moves a body by a position correction; only a body that can turn needs its rotation again.
void Shift(float& cx, float& cy, float& a, float& s, float& c, float invMass, float invI, float rx, float ry,
           float px, float py) {
    cx += invMass * px;
    cy += invMass * py;
    if (invI != 0) {
        a += invI * (rx * py - ry * px);
        s = std::sin(a);
        c = std::cos(a);
    }
}

}  // namespace

bool Solver::SolveContactPositions(bool againstStillOnly) {
    float minSeparation = 0;
    for (Contact& k : Contacts()) {
        if (againstStillOnly && k.invMassA + k.invIA != 0 && k.invMassB + k.invIB != 0) continue;
        Pose& A = pose_[k.a];
        Pose& B = pose_[k.b];
        const Inertia& ia = inertia_[k.a];
        const Inertia& ib = inertia_[k.b];
        for (int j = 0; j < k.pointCount; ++j) {
            // Body origins from the centres of mass, then the manifold in world space.
            const b2Vec2 oa = b2Vec2(A.cx, A.cy) - Turn(A.s, A.c, ia.lcx, ia.lcy);
            const b2Vec2 ob = b2Vec2(B.cx, B.cy) - Turn(B.s, B.c, ib.lcx, ib.lcy);
            b2Vec2 normal, point;
            float separation;
            const Point& mp = k.points[j];
            if (k.type == b2Manifold::e_circles) {
                const b2Vec2 pA = At(oa, A.s, A.c, k.localPointX, k.localPointY);
                const b2Vec2 pB = At(ob, B.s, B.c, mp.localX, mp.localY);
                normal = pB - pA;
                normal.Normalize();
                point = 0.5f * (pA + pB);
                separation = b2Dot(pB - pA, normal) - k.radiusA - k.radiusB;
            } else if (k.type == b2Manifold::e_faceA) {
                normal = Turn(A.s, A.c, k.localNormalX, k.localNormalY);
                const b2Vec2 plane = At(oa, A.s, A.c, k.localPointX, k.localPointY);
                point = At(ob, B.s, B.c, mp.localX, mp.localY);
                separation = b2Dot(point - plane, normal) - k.radiusA - k.radiusB;
            } else {
                normal = Turn(B.s, B.c, k.localNormalX, k.localNormalY);
                const b2Vec2 plane = At(ob, B.s, B.c, k.localPointX, k.localPointY);
                point = At(oa, A.s, A.c, mp.localX, mp.localY);
                separation = b2Dot(point - plane, normal) - k.radiusA - k.radiusB;
                normal = -normal;
            }
            const float rAx = point.x - A.cx, rAy = point.y - A.cy;
            const float rBx = point.x - B.cx, rBy = point.y - B.cy;
            minSeparation = std::min(minSeparation, separation);
            // Push apart a fifth of the overlap beyond the slop each pass, never too far at once.
            const float C =
                std::clamp(b2_baumgarte * (separation + b2_linearSlop), -b2_maxLinearCorrection, 0.f);
            const float rnA = rAx * normal.y - rAy * normal.x, rnB = rBx * normal.y - rBy * normal.x;
            const float K = k.invMassA + k.invMassB + k.invIA * rnA * rnA + k.invIB * rnB * rnB;
            const float impulse = K > 0 ? -C / K : 0;
            const float px = impulse * normal.x, py = impulse * normal.y;
            Shift(A.cx, A.cy, A.a, A.s, A.c, k.invMassA, k.invIA, rAx, rAy, -px, -py);
            Shift(B.cx, B.cy, B.a, B.s, B.c, k.invMassB, k.invIB, rBx, rBy, px, py);
        }
    }
    // Box2D's test: a little overlap is left for the contacts to keep touching.
    return minSeparation >= -3.0f * b2_linearSlop;
}

bool Solver::SolveSpringPositions() {
    bool done = true;
    for (Spring& s : springs_) {
        Pose& A = pose_[s.a];
        Pose& B = pose_[s.b];
        // Bodies that do not turn keep the anchors where the step found them.
        float rAx = s.rAx, rAy = s.rAy, rBx = s.rBx, rBy = s.rBy;
        if (!s.linear) {
            rAx = A.c * s.lcAx - A.s * s.lcAy, rAy = A.s * s.lcAx + A.c * s.lcAy;
            rBx = B.c * s.lcBx - B.s * s.lcBy, rBy = B.s * s.lcBx + B.c * s.lcBy;
        }
        b2Vec2 u(B.cx + rBx - A.cx - rAx, B.cy + rBy - A.cy - rAy);
        // Normalised only for a correction: most springs are between their limits.
        const float reach = u.Length();
        const float length = reach < b2_epsilon ? 0 : reach;
        float C;
        if (!s.limited)
            C = length - s.minLength;
        else if (length < s.minLength)
            C = length - s.minLength;
        else if (length > s.maxLength)
            C = length - s.maxLength;
        else
            continue;
        if (length > 0) u *= 1.0f / length;
        // The springs themselves are soft: only the limits are corrected here.
        const float impulse = -s.mass * C;
        const float px = impulse * u.x, py = impulse * u.y;
        Shift(A.cx, A.cy, A.a, A.s, A.c, s.invMassA, s.invIA, rAx, rAy, -px, -py);
        Shift(B.cx, B.cy, B.a, B.s, B.c, s.invMassB, s.invIB, rBx, rBy, px, py);
        done = done && std::fabs(C) < b2_linearSlop;
    }
    return done;
}

void Solver::StoreBodies() {
    for (size_t i = 0; i < bodies_.size(); ++i) {
        if (!moves_[i]) continue;
        b2Body* b = bodies_[i];
        const Pose& p = pose_[i];
        const Inertia& in = inertia_[i];
        const Motion& m = motion_[i];
        const b2Vec2 origin(p.cx - (p.c * in.lcx - p.s * in.lcy), p.cy - (p.s * in.lcx + p.c * in.lcy));
        // Setting the pose also brings the fixtures' broad-phase boxes along.
        if (origin != b->GetPosition() || p.a != b->GetAngle()) b->SetTransform(origin, p.a);
        b->SetLinearVelocity(b2Vec2(m.vx, m.vy));
        b->SetAngularVelocity(m.w);
    }
}

}  // namespace platform::physics_detail
