/*
 * Inspects the jellies in the popup's drop list after a frame and records what breaks the rules of
 * the box. Check gathers the jellies that are in play, tests the other dynamic bodies among the
 * drops, then takes each jelly through position, wall, speed, ring area and overlap tests. Fault
 * keeps the counts and a few messages. Conditions that must last are tracked by Lasts in streak
 * maps carried from one call to the next, so Check has to run once per frame for a streak to mean
 * consecutive frames.
 */
#include "tests/support/game/PileAudit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/play/InGamePopup.h"
#include "game/play/ObjectMerge.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Body2D.h"
#include "platform/physics/SoftBodySprite.h"
#include "tests/platform/physics/JellyPile.h"

using namespace platform;

namespace testing_support {

namespace {

constexpr float kInnerHalfWidth = 4.7f;  // the box's walls
constexpr float kFloorY = -7.0f;
constexpr int kKeptFaults = 3;  // of each kind

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

void PileAudit::Fault(Kind kind, int frame, const std::string& what) {
    ++faults_;
    // The count goes on past the limit while messages stop: a fourth fault of one kind raises its
    // number but adds no text.
    if (byKind_[kind]++ < kKeptFaults) first_.push_back("frame " + std::to_string(frame) + ": " + what);
}

bool PileAudit::Lasts(std::map<const SoftBodySprite*, int>& streaks,
                      std::map<const SoftBodySprite*, int>& last, const SoftBodySprite* s) {
    // A jelly absent from the previous frame's map starts again at 1.
    int n = last.count(s) ? last[s] + 1 : 1;
    streaks[s] = n;
    // Equality makes a streak report once: with a limit of 60, frame 60 gives true, and frame 61
    // and later give false.
    return n == kLastingFrames;
}

void PileAudit::Check(int frame) {
    std::vector<SoftBodySprite*> jellies;
    for (auto& r : play_.listDropJellyClone) {
        auto* om = r ? r->GetComponent<ObjectMerge>() : nullptr;
        auto* soft = r ? r->GetComponent<SoftBodySprite>() : nullptr;
        // A jelly whose merge has begun is on its way out, and one without points has no ring to
        // measure.
        if (!om || !soft || om->isMergeEventStart || soft->pointCount() == 0) continue;
        if (soft->centreBody()->bodyType() == BodyType::Kinematic) continue;  // carried by code
        jellies.push_back(soft);
    }
    // The falling hammer (the one other dynamic body among the drops) must stay in the box too.
    if (SceneObject* drops = play_.m_tmDropsClones.get())
        for (SceneObject* o : drops->children()) {
            if (!o->activeInHierarchy() || o->isDestroying() || o->GetComponent<SoftBodySprite>()) continue;
            auto* body = o->GetComponent<Body2D>();
            if (!body || body->bodyType() != BodyType::Dynamic) continue;
            Vec3 p = o->position();
            // Comparisons with NaN are false, so the range tests alone would let such a position
            // pass.
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::fabs(p.x) > kInnerHalfWidth ||
                p.y < kFloorY) {
                char at[128];
                std::snprintf(at, sizeof at, "%s at (%.2f, %.2f) left the box", o->name.c_str(), p.x, p.y);
                Fault(kEscaped, frame, at);
            }
        }
    // Streaks go on only for jellies still in the box; a frozen pile's frames neither add nor break.
    std::map<const SoftBodySprite*, int> insideOut, pressed;
    // New maps are filled from the old ones, so a jelly that gets no entry this frame loses its
    // streak.
    for (SoftBodySprite* s : jellies) {
        const bool held = s->centreBody()->bodyType() == BodyType::Static;
        if (held) {
            // A static centre means the jelly is frozen; its streaks are copied unchanged. With 40
            // frames before a freeze, it goes on at 41 afterwards.
            if (auto it = insideOut_.find(s); it != insideOut_.end()) insideOut.insert(*it);
            if (auto it = pressed_.find(s); it != pressed_.end()) pressed.insert(*it);
        }
        char who[128];
        Vec2 c = s->Centre();
        std::snprintf(who, sizeof who, "%s at (%.2f, %.2f) r=%.2f", s->owner().name.c_str(), c.x, c.y,
                      s->CurrentRadius());
        std::vector<Vec2> ring = s->RingPoints();
        // This test comes first because the comparisons below would all be false for NaN.
        if (!Finite(c) || !std::all_of(ring.begin(), ring.end(), Finite)) {
            Fault(kNotANumber, frame, std::string(who) + ": a position is not a number");
            continue;
        }
        if (std::fabs(c.x) > kInnerHalfWidth || c.y < kFloorY) {
            Fault(kEscaped, frame, std::string(who) + ": its centre left the box");
            continue;
        }
        // A landing piece dents the floor for a frame or two (nothing is swept between steps);
        // wholly inside, it is on its way through.
        const float solid = s->pieceRadius * s->CurrentRadius();
        for (size_t i = 0; i < ring.size(); ++i) {
            Vec2 p = ring[i];
            // How far the piece's solid circle reaches past the nearest limit. With solid 0.2, a
            // piece at x 4.6 has depth -0.1 + 0.2 = 0.1, a dent of 0.5. Its centre on the wall at
            // 4.7 gives 1, and beyond 4.9 the depth exceeds 2 * solid, so the whole circle is
            // outside.
            float depth = std::max(std::fabs(p.x) - kInnerHalfWidth, kFloorY - p.y) + solid;
            deepestDent_ = std::max(deepestDent_, depth / solid);
            if (depth > 2 * solid) {
                char at[128];
                std::snprintf(at, sizeof at, ": piece %zu at (%.2f, %.2f) is through a wall", i, p.x, p.y);
                Fault(kInWall, frame, who + std::string(at));
                // One bad piece is enough for this jelly's frame; the area and overlap tests still
                // follow.
                break;
            }
            Vec2 v = s->piece(i)->GetComponent<Body2D>()->velocity();
            float speed = std::sqrt(v.x * v.x + v.y * v.y);
            if (!std::isfinite(speed) || speed > kTopSpeed) {
                char at[128];
                std::snprintf(at, sizeof at, ": piece %zu moves at %.1f units/s", i, speed);
                Fault(kTooFast, frame, who + std::string(at));
                break;
            }
            topSpeed_ = std::max(topSpeed_, speed);
        }
        // Relative to the ring at rest, so jellies of different sizes compare: 1 is the rest area,
        // and zero or less counts as inside out.
        float area = s->RingArea() / s->RestRingArea();
        worstArea_ = std::min(worstArea_, area);
        // Frozen jellies still count towards worstArea_ above, but not towards frames or streaks.
        if (area <= 0 && !held) {
            ++insideOutFrames_;
            if (Lasts(insideOut, insideOut_, s)) {
                char at[96];
                std::snprintf(at, sizeof at, ": the ring is inside out for %d frames (area %.2f)",
                              kLastingFrames, area);
                Fault(kInsideOut, frame, who + std::string(at));
            }
        }
        bool holds = false;
        for (SoftBodySprite* other : jellies)
            if (other != s && JellyPile::RingContains(ring, other->Centre())) {
                // The flag lets a jelly count once per frame, however many centres it holds. The
                // streak belongs to the holder, so it goes on even when the jelly held changes.
                if (!holds && !held && other->centreBody()->bodyType() != BodyType::Static) {
                    ++pressedFrames_;
                    holds = true;
                    if (Lasts(pressed, pressed_, s)) {
                        char at[128];
                        Vec2 o = other->Centre();
                        std::snprintf(
                            at, sizeof at, ": holds the centre of %s at (%.2f, %.2f) r=%.2f for %d frames",
                            other->owner().name.c_str(), o.x, o.y, other->CurrentRadius(), kLastingFrames);
                        Fault(kPressedThrough, frame, who + std::string(at));
                    }
                }
            }
    }
    // Replacing the maps also drops the entries of jellies that are gone. The pointers serve as
    // keys and are not followed through these maps.
    insideOut_ = std::move(insideOut);
    pressed_ = std::move(pressed);
}

}  // namespace testing_support
