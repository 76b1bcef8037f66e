#pragma once
#include <box2d/box2d.h>

#include <memory>

// A plain Box2D world holding a copy of another world's bodies, fixtures and distance joints in
// their current state: the baseline the engine's physics frame is measured against.
std::unique_ptr<b2World> CloneWorld(b2World& source);
