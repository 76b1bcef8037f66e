#pragma once
// Internal to platform/render: textured triangles drawn straight into a 32-bit ARGB surface, for the
// software renderer. SDL's own software triangles divide twice per pixel and walk each triangle's
// whole bounding box, which makes a box of soft jellies cost several milliseconds a frame; this
// walks spans and steps the texture coordinates instead.
#include <SDL2/SDL.h>

#include "platform/render/Draw.h"

namespace platform::software_raster {

// Triangles (three indices each, out-of-range ones skipped) in `color`, textured with the nearest
// texel of `texture` (ARGB8888; nullptr: flat colour) and modulated by the colour, blended over the
// target or copied into it. Pixel centres inside a triangle are filled, edges by the top-left rule,
// so triangles that share an edge cover each pixel once. Only pixels inside `clip` change.
void Triangles(SDL_Surface& target, const SDL_Rect& clip, const SDL_Surface* texture,
               const Draw::Vertex* vertices, int vertexCount, const int* indices, int indexCount,
               SDL_Color color, bool blend);

}  // namespace platform::software_raster
