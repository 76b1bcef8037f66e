#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Kinds of content a location can name.
namespace ResourceType {
inline constexpr const char* AssetBundle = "AssetBundle";  // a zip archive of data, never code
inline constexpr const char* Template = "Template";        // a registered template builder
inline constexpr const char* TextAsset = "TextAsset";      // text (tables, string tables)
inline constexpr const char* Bytes = "Bytes";              // raw data
inline constexpr const char* Texture2D = "Texture2D";      // an image (PNG, JPEG...)
inline constexpr const char* AudioClip = "AudioClip";      // a sound under the assets folder
inline constexpr const char* Scene = "Scene";              // a registered scene builder
}  // namespace ResourceType

// Where one piece of content lives. A bundle's internal id is its address (https URL, or a file
// beside a local catalog); an asset's is its name inside its bundle, or, without bundles, its
// resource path, template name or scene name.
struct ResourceLocation {
    std::string primaryKey;
    std::string internalId;
    std::string resourceType;
    std::vector<std::shared_ptr<const ResourceLocation>> dependencies;  // bundles
    // Bundles only: the expected length and SHA-256 (lower-case hex). Remote bundles always
    // have both; a local one may leave the hash empty.
    int64_t size = 0;
    std::string hash;

    bool isBundle() const { return resourceType == ResourceType::AssetBundle; }
    bool isRemote() const { return internalId.starts_with("https://") || internalId.starts_with("http://"); }
};

using ResourceLocationPtr = std::shared_ptr<const ResourceLocation>;

}  // namespace platform
