#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace platform {

class Sprite;
class Body2D;
class SpringJoint2D;

// The physics of a deformable round sprite: a centre body on this object with a solid core circle,
// and a ring of child objects ("Piece0".."PieceN-1", counter-clockwise from +x), each with a body, a
// solid circle and (unless triggerRadius is 0) a trigger circle, held by springs to the centre and
// to the next piece. All its shapes share one collision group, so a jelly never touches itself.
// By default the piece triggers meet other triggers and every shape that is not a jelly's solid
// piece, so two jellies meet trigger to trigger (once per pair of pieces) and a zone meets every
// piece; triggerCategory/triggerMask narrow that before the ring is made.
//
// The ring is made when the object first wakes, from the settings below (in the object's local
// units; the world size follows the object's scale, which may change at any time: a jelly grown
// from a tenth of its size pushes its neighbours away). The ring takes the centre body's type and
// gravity scale before every step, so freezing, holding and releasing a jelly touch only the
// centre's Body2D. No spring moves a kinematic ring, so while the centre is kinematic the pieces
// stand still on it and ease back into their round rest places (half the way in kRestEaseSeconds):
// a jelly carried by code is round, not frozen in the squeeze it had in a pile. The renderer reads the ring
// points and redraws when rebuildCount() moves.
class SoftBodySprite final : public Behaviour {
    JB_COMPONENT(SoftBodySprite)
public:
    // Collision category of the solid pieces and cores. A trigger whose mask leaves it out meets
    // jellies only through their triggers, which is far cheaper in a pile.
    static constexpr uint16_t kSolidCategory = 0x8000;
    static constexpr uint16_t kPieceTriggerCategory = 0x4000;  // the pieces' trigger circles
    static constexpr float kRestEaseSeconds = 0.08f;

    float radius = 1;  // of the ring, through the piece centres
    int pieceCount = 8;
    float pieceRadius = 0.4f;     // solid circle of a piece, as a fraction of radius
    float coreRadius = 0.5f;      // solid circle of the centre, as a fraction of radius
    float triggerRadius = 1.05f;  // trigger circle of a piece, as a fraction of pieceRadius; 0: none
    uint16_t triggerCategory = kPieceTriggerCategory;  // collision filter of the piece triggers
    uint16_t triggerMask = 0xFFFF & ~kSolidCategory;
    float frequency = 15;  // springs, Hz
    float dampingRatio = 0.5f;
    float minSpoke = 0.9f;  // hard limits of a spoke, as fractions of its rest length
    float maxSpoke = 1.2f;
    float minLink = 0.8f;  // hard limits of a link between neighbours, likewise
    float maxLink = 1.5f;
    float density = 1;  // per area of a jelly of radius 1: mass grows with the radius
    float friction = 0.4f;

    void SetSprite(std::shared_ptr<const Sprite> sprite);
    const std::shared_ptr<const Sprite>& sprite() const { return sprite_; }
    // Asks the renderer to remake the mesh (after a sprite or a skin change).
    void ForceRebuild() { ++rebuildCount_; }
    uint64_t rebuildCount() const { return rebuildCount_; }

    // World positions of the ring pieces in ring order; empty before the ring exists.
    size_t pointCount() const { return pieces_.size(); }
    std::vector<Vec2> RingPoints() const;
    Vec2 Centre() const;
    float CurrentRadius() const;  // radius times the object's scale
    float RingArea() const;       // area of the polygon through the ring points (negative: inside out)
    float RestRingArea() const;   // the same polygon at rest, at the current scale

    Body2D* centreBody() const { return centre_.get(); }
    SceneObject* piece(size_t i) const { return pieces_[i].get(); }

    void Awake() override;
    void FixedUpdate() override;

private:
    void BuildRing();
    void FollowCentre();
    void EaseRingToRest();
    void ApplyScale(float scale);
    float Scale() const;

    std::shared_ptr<const Sprite> sprite_;
    uint64_t rebuildCount_ = 0;
    Ref<Body2D> centre_;
    std::vector<Ref<SceneObject>> pieces_;
    std::vector<Ref<Body2D>> pieceBodies_;
    std::vector<Ref<SpringJoint2D>> spokes_, links_;
    float appliedScale_ = 0;
};

}  // namespace platform
