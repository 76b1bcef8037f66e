/*
 * Turns image bytes into textures and textures into PNG files through SDL_image. Decode() rejects
 * by byte count, then by a PNG's declared size, and only then decodes; the size is checked again
 * on the decoded surface. Failures come back as text that starts with the image's name or names
 * the file.
 */
#include "platform/render/ImageCodec.h"

#include <SDL2/SDL_image.h>

#include <cstring>

#include "platform/render/Texture.h"

namespace platform {
namespace {

// Needs 24 bytes: signature 8, chunk length 4, "IHDR" 4, width 4 and height 4. Other data returns
// false and leaves the sizes alone, which Decode() takes as "not known yet", not as an error.
bool PngHeaderSize(ByteView b, uint32_t& width, uint32_t& height) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (b.size < 24 || std::memcmp(b.data, kSignature, 8) != 0 || std::memcmp(b.data + 12, "IHDR", 4) != 0)
        return false;
    // PNG stores numbers with the high byte first: 00 00 01 00 is 256.
    auto be32 = [&](size_t at) {
        return (uint32_t(b.data[at]) << 24) | (uint32_t(b.data[at + 1]) << 16) |
               (uint32_t(b.data[at + 2]) << 8) | b.data[at + 3];
    };
    width = be32(16);
    height = be32(20);
    return true;
}

std::string Dimensions(uint64_t w, uint64_t h) { return std::to_string(w) + " x " + std::to_string(h); }

}  // namespace

Result<std::shared_ptr<const Texture>> ImageCodec::Decode(ByteView bytes, const std::string& name,
                                                          const Limits& limits) {
    if (bytes.size == 0 || bytes.size > limits.maxBytes)
        return Failure{name + ": " + std::to_string(bytes.size) +
                       " bytes is not the size of an image we take (at most " +
                       std::to_string(limits.maxBytes) + ")"};
    auto tooLarge = [&](uint64_t w, uint64_t h) {
        return w > static_cast<uint64_t>(limits.maxWidth) || h > static_cast<uint64_t>(limits.maxHeight);
    };
    uint32_t w = 0, h = 0;
    if (PngHeaderSize(bytes, w, h) && tooLarge(w, h)) {
        return Failure{name + ": an image of " + Dimensions(w, h) + " is larger than " +
                       Dimensions(limits.maxWidth, limits.maxHeight)};
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data, static_cast<int>(bytes.size));
    // The 1 makes SDL_image close the stream, on failure too, so it is not freed here.
    SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!surface) {
        return Failure{name + ": not an image we can read: " + IMG_GetError()};
    }
    // Covers the formats whose header was not read above, and compares real dimensions for a PNG
    // as well.
    if (tooLarge(static_cast<uint64_t>(surface->w), static_cast<uint64_t>(surface->h))) {
        std::string why = name + ": an image of " + Dimensions(surface->w, surface->h) + " is larger than " +
                          Dimensions(limits.maxWidth, limits.maxHeight);
        SDL_FreeSurface(surface);
        return Failure{why};
    }
    auto texture = Texture::FromSurface(surface, name);
    // The surface belongs to this function and is freed whether or not a texture came of it.
    SDL_FreeSurface(surface);
    if (!texture) return Failure{name + ": cannot keep its pixels"};
    return texture;
}

Result<> ImageCodec::SavePng(const Texture& texture, const std::string& file) {
    SDL_Surface* pixels = texture.pixels();
    if (!pixels) return Failure{texture.name() + ": has no pixels to write"};
    if (IMG_SavePNG(pixels, file.c_str()) != 0)
        return Failure{"cannot write " + file + ": " + IMG_GetError()};
    return {};
}

}  // namespace platform
