#pragma once
#include "platform/physics/Collider.h"

namespace platform {

// An axis-aligned (in its object's frame) rectangle of the given size (local units) about offset:
// walls and floors of the play field, trigger zones.
class BoxCollider final : public Collider {
    JB_COMPONENT(BoxCollider)
public:
    BoxCollider() = default;
    explicit BoxCollider(Vec2 size, bool trigger = false);

    Vec2 size() const { return size_; }
    void SetSize(Vec2 size);

protected:
    void BuildShape(physics_detail::ShapeBuilder& out) const override;

private:
    Vec2 size_{1, 1};
};

}  // namespace platform
