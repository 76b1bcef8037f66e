#pragma once
#include "platform/physics/Body2D.h"

namespace platform {
class SceneObject;
}

// A jelly is a soft body of several physics bodies (its centre and its ring); these act on all.
namespace JellyBody {
void SetBodyType(platform::SceneObject& jelly, platform::BodyType type);
void SetGravityScale(platform::SceneObject& jelly, float scale);
}  // namespace JellyBody
