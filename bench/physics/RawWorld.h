#pragma once
#include <box2d/box2d.h>

#include <memory>

namespace platform::physics_detail {
struct WorldImpl;
}

// A plain Box2D world holding a copy of an engine world's bodies and fixtures in their current
// state, its springs as Box2D distance joints: the baseline the engine's physics frame is measured
// against.
std::unique_ptr<b2World> CloneWorld(platform::physics_detail::WorldImpl& source);
