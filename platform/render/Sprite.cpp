/*
 * Wraps shared textures as sprites and keeps those loaded from files in one map shared by all
 * callers. Load turns a resource path into a file, takes the texture from Texture::Load and covers
 * the whole image with a centred pivot; the map's own reference keeps a sprite alive until
 * ClearCache. Measuring the opaque radius is put off until it is asked for, then stored in the
 * sprite.
 */
#include "platform/render/Sprite.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/core/Debug.h"
#include "platform/core/Resources.h"

namespace platform {
namespace {

std::unordered_map<std::string, std::shared_ptr<const Sprite>>& cache() {
    static std::unordered_map<std::string, std::shared_ptr<const Sprite>> c;
    return c;
}

std::string BaseName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

Sprite::Sprite(std::shared_ptr<const Texture> texture, Rect rect, Vec2 pivot, float pixelsPerUnit,
               std::string name)
    : texture_(std::move(texture)),
      rect_(rect),
      pivot_(pivot),
      pixelsPerUnit_(pixelsPerUnit),
      name_(std::move(name)) {}

float Sprite::opaqueRadius() const {
    if (opaqueRadius_ >= 0) return opaqueRadius_;
    // Stored before the checks, so a sprite without a texture or area also counts as measured.
    opaqueRadius_ = 0;
    if (!texture_ || rect_.width <= 0 || rect_.height <= 0) return opaqueRadius_;
    // Nearest pixel short of opaque, measured on the ellipse that fits the rect.
    float nearest = std::sqrt(2.f);
    const Vec2 c = rect_.center(), half{rect_.width / 2, rect_.height / 2};
    const int x0 = static_cast<int>(rect_.x), y0 = static_cast<int>(rect_.y);
    const int x1 = static_cast<int>(std::ceil(rect_.x + rect_.width)),
              y1 = static_cast<int>(std::ceil(rect_.y + rect_.height));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // Alpha reads as 0 outside the texture or when decoding failed, so such pixels pull
            // the radius in.
            if (texture_->AlphaAt(x, y) >= 1.f) continue;
            // Scaled so that the rect's edges lie at -1 and 1: in a 100 x 50 rect at the origin,
            // pixel (75, 25) gives (0.51, 0.02).
            Vec2 d{(static_cast<float>(x) + 0.5f - c.x) / half.x,
                   (static_cast<float>(y) + 0.5f - c.y) / half.y};
            nearest = std::min(nearest, d.Length());
        }
    // A pixel and a half inwards: the pixel's own extent and what filtering blends in.
    opaqueRadius_ = std::max(0.f, nearest - 1.5f / std::min(half.x, half.y));
    return opaqueRadius_;
}

std::shared_ptr<const Sprite> Sprite::Load(const std::string& resourcePath) {
    // Keyed by file, so a change of the assets folder finds the other image.
    std::string file = Resources::ResolveFile(resourcePath, {".png"});
    if (file.empty()) {
        Debug::LogWarning("Sprite: no image at " + resourcePath);
        return nullptr;
    }
    auto& c = cache();
    if (auto it = c.find(file); it != c.end()) return it->second;
    auto texture = Texture::Load(file);
    // Failures are not cached, so a later call tries the file again.
    if (!texture) return nullptr;
    Rect whole{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    auto sprite = std::make_shared<const Sprite>(texture, whole, Vec2{0.5f, 0.5f}, kDefaultPixelsPerUnit,
                                                 BaseName(resourcePath));
    c.emplace(file, sprite);
    return sprite;
}

void Sprite::ClearCache() { cache().clear(); }

}  // namespace platform
