#pragma once
#include "platform/core/Math.h"

namespace platform {

class Texture;
class Sprite;

// Drawing on the open renderer for the render and interface passes. Coordinates are output
// pixels with the origin top-left; angles are degrees counterclockwise as seen on the screen.
// Every call does nothing when no display is open.
class Draw {
public:
    struct Vertex {
        Vec2 position;  // output pixels
        Color color;
        Vec2 uv;  // fraction of the texture, origin top-left
    };

    static bool available();

    // `source` in texture pixels (nullptr: the whole texture) stretched over `dest`, tinted by
    // colour (alpha included), mirrored inside dest, then turned about `pivot` (pixels from
    // dest's top-left). Opaque textures at full alpha are copied without blending.
    static void Image(const Texture& texture, const Rect* source, const Rect& dest, Color color,
                      float degrees = 0, Vec2 pivot = {}, bool flipX = false, bool flipY = false);
    // The part of a sprite given as fractions of its rect (origin top-left; the whole sprite by
    // default) over `dest`. A partly filled image passes the filled part and its rectangle.
    static void SpriteImage(const Sprite& sprite, const Rect& dest, Color color, float degrees = 0,
                            Vec2 pivot = {}, bool flipX = false, bool flipY = false,
                            Rect part = {0, 0, 1, 1});
    static void FillRect(const Rect& dest, Color color);
    // Triangles (three indices each); untextured when texture is nullptr. Drawn without blending
    // when the texture is opaque and so are the vertex colours, or when the caller says `opaque`:
    // only for triangles whose texels are all opaque, with opaque vertex colours.
    static void Mesh(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                     int indexCount, bool opaque = false);

    // Limits drawing to a rectangle; nullptr lifts the limit. GetClip is false when unlimited.
    static void SetClip(const Rect* rect);
    static bool GetClip(Rect* rect);
};

}  // namespace platform
