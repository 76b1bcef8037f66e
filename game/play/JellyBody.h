#pragma once
#include "platform/physics/Body2D.h"

namespace platform {
class SceneObject;
}

// A jelly (or the hammer) is moved by the body on its root; a jelly's ring follows that body.
namespace JellyBody {
void SetBodyType(platform::SceneObject& jelly, platform::BodyType type);
void SetGravityScale(platform::SceneObject& jelly, float scale);
}  // namespace JellyBody
