#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {

class Body2D;
namespace physics_detail {
struct JointState;
struct WorldImpl;
}  // namespace physics_detail

// A damped spring between the nearest body on this object (or an ancestor) and connectedBody,
// anchored at both bodies' centres. It exists in the simulation while the component is enabled and
// both bodies are; it comes back by itself when a body returns. Lengths are in world units; a
// minimum or maximum of 0 means none. The spring's stiffness follows the bodies' masses, so a given
// frequency keeps its feel when a body grows or shrinks.
class SpringJoint2D final : public Component {
    JB_COMPONENT(SpringJoint2D)
public:
    SpringJoint2D() = default;
    SpringJoint2D(const SpringJoint2D& o);
    ~SpringJoint2D() override;

    Ref<Body2D> connectedBody;

    float distance() const { return distance_; }
    float minDistance() const { return minDistance_; }
    float maxDistance() const { return maxDistance_; }
    void SetDistance(float rest, float min = 0, float max = 0);

    float frequency() const { return frequency_; }        // Hz
    float dampingRatio() const { return dampingRatio_; }  // 0 none, 1 critical
    void SetSpring(float frequency, float dampingRatio);

    // Present in the simulation now.
    bool isConnected() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct physics_detail::WorldImpl;
    float distance_ = 1, minDistance_ = 0, maxDistance_ = 0;
    float frequency_ = 5, dampingRatio_ = 0.5f;
    physics_detail::JointState* state_ = nullptr;
};

}  // namespace platform
