#include "platform/render/Texture.h"

#include <SDL2/SDL_image.h>

#include <unordered_map>

#include "platform/core/Debug.h"
#include "platform/render/Display.h"
#include "platform/render/SdlContext.h"

namespace platform {
namespace {

std::unordered_map<std::string, std::shared_ptr<const Texture>>& cache() {
    static std::unordered_map<std::string, std::shared_ptr<const Texture>> c;
    return c;
}

}  // namespace

Texture::Texture(SDL_Surface* pixels, std::string name)
    : pixels_(pixels), name_(std::move(name)), width_(pixels->w), height_(pixels->h) {
    for (int y = 0; y < height_ && opaque_; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels_->pixels) + y * pixels_->pitch);
        for (int x = 0; x < width_; ++x)
            if ((row[x] >> 24) != 0xff) {
                opaque_ = false;
                break;
            }
    }
}

Texture::~Texture() {
    // A texture of an older renderer was freed with it.
    if (texture_ && displayGeneration_ == Display::generation() && sdl::renderer())
        SDL_DestroyTexture(texture_);
    SDL_FreeSurface(pixels_);
}

std::shared_ptr<const Texture> Texture::Load(const std::string& file) {
    auto& c = cache();
    if (auto it = c.find(file); it != c.end()) return it->second;
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) {
        Debug::LogWarning("Texture: cannot read " + file + ": " + IMG_GetError());
        return nullptr;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) {
        Debug::LogWarning("Texture: cannot convert " + file + ": " + SDL_GetError());
        return nullptr;
    }
    std::shared_ptr<const Texture> t(new Texture(argb, file));
    c.emplace(file, t);
    return t;
}

std::shared_ptr<const Texture> Texture::FromSurface(SDL_Surface* surface, std::string name) {
    SDL_Surface* argb = surface ? SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (!argb) {
        Debug::LogWarning("Texture: cannot copy pixels for " + name + ": " + SDL_GetError());
        return nullptr;
    }
    return std::shared_ptr<const Texture>(new Texture(argb, std::move(name)));
}

void Texture::ClearCache() {
    cache().clear();
}

float Texture::AlphaAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    const auto* row = static_cast<const Uint8*>(pixels_->pixels) + static_cast<size_t>(y) * pixels_->pitch;
    Uint32 argb = reinterpret_cast<const Uint32*>(row)[x];
    return static_cast<float>(argb >> 24) / 255.f;
}

SDL_Texture* Texture::sdlTexture() const {
    SDL_Renderer* ren = sdl::renderer();
    if (!ren) return nullptr;
    if (displayGeneration_ == Display::generation()) return texture_;  // nullptr: failed, logged once
    texture_ = SDL_CreateTextureFromSurface(ren, pixels_);
    displayGeneration_ = Display::generation();
    if (!texture_) {
        Debug::LogWarning("Texture: cannot upload " + name_ + ": " + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
    return texture_;
}

}  // namespace platform
