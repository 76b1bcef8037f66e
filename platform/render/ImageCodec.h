#pragma once
#include <memory>
#include <string>

#include "platform/core/Result.h"
#include "platform/crypto/Bytes.h"

namespace platform {

class Texture;

// Images that come as bytes (downloads, bundles) and PNG files written from textures.
class ImageCodec {
public:
    struct Limits {
        size_t maxBytes = 32u << 20;
        int maxWidth = 4096;
        int maxHeight = 4096;
    };

    // Decodes a PNG, JPEG, BMP or GIF. Bytes over the cap, an image larger than the caps (a PNG's
    // header is read before any pixel is decoded) or data that is no image give the reason.
    static Result<std::shared_ptr<const Texture>> Decode(ByteView bytes, const std::string& name,
                                                         const Limits& limits);
    // Writes the texture's pixels to `file` as PNG; false with the reason.
    static Result<> SavePng(const Texture& texture, const std::string& file);
};

}  // namespace platform
