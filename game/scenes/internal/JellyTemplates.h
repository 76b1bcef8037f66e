/*
 * Declares factories that turn catalogue data into detached objects; the caller gets sole
 * ownership, which the play scene passes on to the resource registry.
 */
#pragma once
#include <memory>

#include "game/scenes/JellyCatalogue.h"

namespace platform {
class SceneObject;
}

// Templates of the play field, built from the catalogue.
namespace JellyTemplates {
// mergeBurst is a borrowed pointer: the play scene registers that template first, and the registry
// keeps owning it.
std::unique_ptr<platform::SceneObject> Jelly(const JellySpec& entry, const JellyCatalogue& catalogue,
                                             platform::SceneObject* mergeBurst);
std::unique_ptr<platform::SceneObject> Barrel(const JellyCatalogue& catalogue);
std::unique_ptr<platform::SceneObject> Poke(const JellyCatalogue& catalogue);
std::unique_ptr<platform::SceneObject> Burst(const BurstSpec& entry, const std::string& name);
std::unique_ptr<platform::SceneObject> ResultGlow(const JellyCatalogue& catalogue);
}  // namespace JellyTemplates
