/*
 * Loads images, keeps their pixels as ARGB8888 surfaces and makes SDL textures from them on
 * demand. Load reads just the header of a PNG and caches the result by path; pixels() later
 * decodes it, and colour queries, uploads and the half-size copy go through that call. Adopt takes
 * over a surface and settles the opaque flag at the same moment. The const methods fill mutable
 * fields without locking, so calls on one texture must not overlap between threads.
 */
#include "platform/render/Texture.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "platform/core/Debug.h"
#include "platform/render/Display.h"
#include "platform/window/SdlContext.h"

namespace platform {
namespace {

std::unordered_map<std::string, std::shared_ptr<const Texture>>& cache() {
    static std::unordered_map<std::string, std::shared_ptr<const Texture>> c;
    return c;
}

enum class Header { Png, Other, Unreadable };

// A PNG's size from its first chunk, which the format requires to be the image header.
Header ReadPngSize(const std::string& file, int& width, int& height) {
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return Header::Unreadable;
    // Enough for the 8-byte signature, the first chunk's length and type (4 each), then the width
    // at 16 and the height at 20.
    unsigned char h[24];
    size_t n = std::fread(h, 1, sizeof h, f);
    std::fclose(f);
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (n < sizeof h || std::memcmp(h, kSignature, 8) != 0 || std::memcmp(h + 12, "IHDR", 4) != 0)
        return Header::Other;
    auto be32 = [&](int at) {
        return (uint32_t(h[at]) << 24) | (uint32_t(h[at + 1]) << 16) | (uint32_t(h[at + 2]) << 8) | h[at + 3];
    };
    uint32_t w = be32(16), hh = be32(20);
    // Sizes must fit a positive int; others are handed to the full decoder, as is a file without
    // this header.
    if (w == 0 || hh == 0 || w > 0x7fffffff || hh > 0x7fffffff) return Header::Other;
    width = static_cast<int>(w);
    height = static_cast<int>(hh);
    return Header::Png;
}

// The caller owns the returned surface and must free it or hand it to a Texture.
SDL_Surface* Decode(const std::string& file) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) {
        Debug::LogWarning("Texture: cannot read " + file + ": " + IMG_GetError());
        return nullptr;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) Debug::LogWarning("Texture: cannot convert " + file + ": " + SDL_GetError());
    return argb;
}

}  // namespace

Texture::Texture(std::string file, int width, int height)
    : name_(std::move(file)), width_(width), height_(height) {}

Texture::Texture(SDL_Surface* pixels, std::string name)
    : name_(std::move(name)), width_(pixels->w), height_(pixels->h) {
    Adopt(pixels);
}

Texture::~Texture() {
    // A texture of an older renderer was freed with it.
    if (texture_ && displayGeneration_ == Display::generation() && sdl::renderer())
        SDL_DestroyTexture(texture_);
    if (pixels_) SDL_FreeSurface(pixels_);
    if (half_) SDL_FreeSurface(half_);
}

// Requires a surface of exactly width_ x height_ in ARGB8888, since the scan uses those bounds and
// reads alpha from the top byte. It stops at the first pixel that is not fully opaque.
void Texture::Adopt(SDL_Surface* pixels) const {
    pixels_ = pixels;
    opaque_ = true;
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

SDL_Surface* Texture::pixels() const {
    // A failed decode is remembered, so a bad file is read and logged once rather than on each
    // draw.
    if (pixels_ || decodeFailed_) return pixels_;
    SDL_Surface* argb = Decode(name_);
    // The size was already given out and bounds the pixel loops, so a smaller surface would be
    // read out of range.
    if (argb && (argb->w != width_ || argb->h != height_)) {
        Debug::LogWarning("Texture: " + name_ + " changed size since it was loaded");
        SDL_FreeSurface(argb);
        argb = nullptr;
    }
    if (!argb) {
        decodeFailed_ = true;
        return nullptr;
    }
    Adopt(argb);
    return pixels_;
}

std::shared_ptr<const Texture> Texture::Load(const std::string& file) {
    auto& c = cache();
    if (auto it = c.find(file); it != c.end()) return it->second;
    int w = 0, h = 0;
    std::shared_ptr<const Texture> t;
    switch (ReadPngSize(file, w, h)) {
        case Header::Png: t.reset(new Texture(file, w, h)); break;
        case Header::Other:  // other formats have no cheap size: decoded now
            if (SDL_Surface* argb = Decode(file)) t.reset(new Texture(argb, file));
            break;
        case Header::Unreadable: Debug::LogWarning("Texture: cannot read " + file); break;
    }
    // Only successes are cached; a file that appears later can still be loaded.
    if (t) c.emplace(file, t);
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

void Texture::ClearCache() { cache().clear(); }

// pixels() must run first: opaque_ means nothing until Adopt has set it.
bool Texture::opaque() const { return pixels() && opaque_; }

float Texture::AlphaAt(int x, int y) const { return ColorAt(x, y).a; }

Color Texture::ColorAt(int x, int y) const {
    // Checked before pixels(), so a query outside the image does not trigger a decode.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
    const SDL_Surface* px = pixels();
    if (!px) return Color::clear();
    const auto* row = static_cast<const Uint8*>(px->pixels) + static_cast<size_t>(y) * px->pitch;
    Uint32 argb = reinterpret_cast<const Uint32*>(row)[x];
    return Color::FromRGBA8((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF, argb >> 24);
}

SDL_Texture* Texture::sdlTexture() const {
    SDL_Renderer* ren = sdl::renderer();
    if (!ren) return nullptr;
    if (displayGeneration_ == Display::generation()) return texture_;  // nullptr: failed, logged once
    // Recorded before the upload, so a failure is not retried until the generation changes.
    displayGeneration_ = Display::generation();
    SDL_Surface* px = pixels();
    texture_ = px ? SDL_CreateTextureFromSurface(ren, px) : nullptr;
    if (!texture_) {
        // Without pixels, the decode has already logged the reason.
        if (px) Debug::LogWarning("Texture: cannot upload " + name_ + ": " + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
    return texture_;
}

SDL_Surface* Texture::halfPixels() const {
    if (half_) return half_;
    const SDL_Surface* full = pixels();
    if (!full) return nullptr;
    // Rounded up, so an odd last row or column is kept: width 5 gives 3, and the last block reads
    // column 4 twice.
    const int w = (width_ + 1) / 2, h = (height_ + 1) / 2;
    half_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!half_) return nullptr;
    auto texel = [&](int x, int y) {
        x = std::min(x, width_ - 1);
        y = std::min(y, height_ - 1);
        return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(full->pixels) + y * full->pitch)[x];
    };
    for (int y = 0; y < h; ++y) {
        auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(half_->pixels) + y * half_->pitch);
        for (int x = 0; x < w; ++x) {
            const Uint32 block[4] = {texel(2 * x, 2 * y), texel(2 * x + 1, 2 * y), texel(2 * x, 2 * y + 1),
                                     texel(2 * x + 1, 2 * y + 1)};
            // Colours weighted by their alpha, so that clear texels do not darken an edge.
            Uint32 alpha = 0, r = 0, g = 0, b = 0;
            // The sums fit easily in 32 bits: at most 4 x 255 x 255 = 260100 a channel.
            for (Uint32 t : block) {
                Uint32 a = t >> 24;
                alpha += a;
                r += ((t >> 16) & 0xff) * a;
                g += ((t >> 8) & 0xff) * a;
                b += (t & 0xff) * a;
            }
            if (alpha == 0) {
                out[x] = 0;
                continue;
            }
            // Rounds to nearest. One opaque red texel among three clear ones gives alpha 255 and r
            // 65025, so red stays 255 while the stored alpha becomes 257 / 4 = 64.
            auto mean = [alpha](Uint32 sum) { return (sum + alpha / 2) / alpha; };
            out[x] = ((alpha + 2) / 4) << 24 | mean(r) << 16 | mean(g) << 8 | mean(b);
        }
    }
    return half_;
}

}  // namespace platform
