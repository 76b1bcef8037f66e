#pragma once
#include <memory>
#include <string>

#include "platform/core/Math.h"

struct SDL_Surface;
struct SDL_Texture;

namespace platform {

// An image in video memory. One loaded from a file knows only its size at first: the pixels are
// decoded on the first draw or pixel query, so a scene can refer to every image it may show
// without paying for the ones it never does. Once decoded it keeps its pixels, so it survives the
// display being closed and opened again (the SDL texture is remade for the current renderer on
// first use).
class Texture {
public:
    // Loaded once per file path and shared; nullptr with a logged warning when the file is not a
    // readable image. A PNG is only opened for its size here; if its pixels later turn out to be
    // damaged, it draws nothing (logged once).
    static std::shared_ptr<const Texture> Load(const std::string& file);
    // A texture of the given pixels, not cached (text, generated images). Copies the surface.
    static std::shared_ptr<const Texture> FromSurface(SDL_Surface* surface, std::string name);
    // Forgets cached files (live textures stay valid while someone holds them).
    static void ClearCache();

    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& name() const { return name_; }  // file path, or the name given
    // Whether the pixels are in memory yet.
    bool decoded() const { return pixels_ != nullptr; }
    // Alpha of a pixel (origin top-left), 0..1; 0 outside. Decodes.
    float AlphaAt(int x, int y) const;
    // Colour of a pixel (straight alpha, origin top-left); clear outside. Decodes.
    Color ColorAt(int x, int y) const;
    // Every pixel fully opaque: drawn without blending when not faded (much cheaper in software).
    // Decodes.
    bool opaque() const;

    // For drawing inside platform/: the SDL texture for the open renderer, nullptr without one.
    SDL_Texture* sdlTexture() const;
    // For drawing inside platform/: the ARGB8888 pixels, decoded on the first call; nullptr when
    // they cannot be read.
    SDL_Surface* pixels() const;
    // For drawing inside platform/: the pixels at half the size each way, each the alpha-weighted
    // mean of a 2 x 2 block, made on the first call; nullptr without pixels. The software raster
    // samples one texel a pixel: from these it reads a texture shown at half size (the jellies'
    // art is made at twice its shown size) with a quarter of the memory traffic, and smoother.
    SDL_Surface* halfPixels() const;

private:
    Texture(std::string file, int width, int height);  // decoded on first use
    Texture(SDL_Surface* pixels, std::string name);
    void Adopt(SDL_Surface* pixels) const;

    std::string name_;
    int width_ = 0, height_ = 0;
    mutable SDL_Surface* pixels_ = nullptr;  // owned
    mutable SDL_Surface* half_ = nullptr;    // owned
    mutable bool decodeFailed_ = false;
    mutable bool opaque_ = false;
    mutable SDL_Texture* texture_ = nullptr;
    mutable unsigned long long displayGeneration_ = 0;
};

}  // namespace platform
