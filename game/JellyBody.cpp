/*
 * Each call walks the jelly's child components afresh and sets one physics property on every
 * Body2D found, keeping no list between calls.
 */
#include "game/JellyBody.h"

#include "platform/core/SceneObject.h"

namespace JellyBody {

void SetBodyType(platform::SceneObject& jelly, platform::BodyType type) {
    for (auto* body : jelly.GetComponentsInChildren<platform::Body2D>(true)) body->SetBodyType(type);
}

void SetGravityScale(platform::SceneObject& jelly, float scale) {
    for (auto* body : jelly.GetComponentsInChildren<platform::Body2D>(true)) body->SetGravityScale(scale);
}

}  // namespace JellyBody
