#pragma once
#include "platform/core/Behaviour.h"

// A barrel in the box, or the hammer the player drops.
class Obstacle : public platform::Behaviour {
    JB_COMPONENT(Obstacle)
public:
    enum class E_ObstacleType { BARREL = 0, POKE = 1 };
    E_ObstacleType m_E_ObtacleType = E_ObstacleType::BARREL;
    bool isDestroyEvent = false;

    void OnTriggerEnter(platform::Collider& other) override;
    // The hammer goes 3 seconds after its release.
    void DropObstacle();
};
