#include "platform/render/Sprite.h"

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

Sprite::Sprite(std::shared_ptr<const Texture> texture, Rect rect, Vec2 pivot, float pixelsPerUnit, std::string name)
    : texture_(std::move(texture)), rect_(rect), pivot_(pivot), pixelsPerUnit_(pixelsPerUnit), name_(std::move(name)) {}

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
    if (!texture) return nullptr;
    Rect whole{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    auto sprite = std::make_shared<const Sprite>(texture, whole, Vec2{0.5f, 0.5f}, kDefaultPixelsPerUnit,
                                                 BaseName(resourcePath));
    c.emplace(file, sprite);
    return sprite;
}

void Sprite::ClearCache() { cache().clear(); }

}  // namespace platform
