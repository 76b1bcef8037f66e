/*
 * A POKE obstacle makes the jelly it touches start its own destruction; one already claimed is
 * skipped, so its points are not given twice.
 */
#include "game/play/Obstacle.h"

#include "game/play/ObjectMerge.h"
#include "platform/physics/Collider.h"

using namespace platform;

void Obstacle::OnTriggerEnter(Collider& other) {
    if (m_E_ObtacleType != E_ObstacleType::POKE) return;
    ObjectMerge* jelly = other.gameObject()->GetComponentInParent<ObjectMerge>();
    if (jelly && !jelly->isMergeEventStart) jelly->SetDestroyForPoke();
}

void Obstacle::DropObstacle() {
    Invoke("DropObstacle", 3.0f, [this] { Destroy(gameObject()); });
}
