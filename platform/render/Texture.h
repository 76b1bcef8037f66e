#pragma once
#include <memory>
#include <string>

struct SDL_Surface;
struct SDL_Texture;

namespace platform {

// An image in video memory. It keeps its pixels, so it survives the display being closed and
// opened again (the SDL texture is remade for the current renderer on first use).
class Texture {
public:
    // Loaded once per file path and shared; nullptr with a logged warning when unreadable.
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
    // Alpha of a pixel (origin top-left), 0..1; 0 outside.
    float AlphaAt(int x, int y) const;
    // Every pixel fully opaque: drawn without blending when not faded (much cheaper in software).
    bool opaque() const { return opaque_; }

    // For drawing inside platform/: the SDL texture for the open renderer, nullptr without one.
    SDL_Texture* sdlTexture() const;

private:
    Texture(SDL_Surface* pixels, std::string name);
    SDL_Surface* pixels_;  // ARGB8888, owned
    std::string name_;
    int width_ = 0, height_ = 0;
    bool opaque_ = true;
    mutable SDL_Texture* texture_ = nullptr;
    mutable unsigned long long displayGeneration_ = 0;
};

}  // namespace platform
