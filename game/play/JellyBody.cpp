#include "game/play/JellyBody.h"

#include "platform/core/SceneObject.h"

namespace JellyBody {

// The soft body's ring takes the centre body's type and gravity before every step.
void SetBodyType(platform::SceneObject& jelly, platform::BodyType type) {
    if (auto* body = jelly.GetComponent<platform::Body2D>()) body->SetBodyType(type);
}

void SetGravityScale(platform::SceneObject& jelly, float scale) {
    if (auto* body = jelly.GetComponent<platform::Body2D>()) body->SetGravityScale(scale);
}

}  // namespace JellyBody
