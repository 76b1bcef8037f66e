#pragma once
#include "platform/physics/Collider.h"

namespace platform {

// A circle of the given radius (local units, scaled by the object's larger scale axis) about offset.
class CircleCollider final : public Collider {
    JB_COMPONENT(CircleCollider)
public:
    CircleCollider() = default;
    explicit CircleCollider(float radius, bool trigger = false);

    float radius() const { return radius_; }
    void SetRadius(float radius);

protected:
    void BuildShape(physics_detail::ShapeBuilder& out) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace platform
