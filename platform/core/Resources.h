#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class SceneObject;

// Authored content by resource path, without extension ("json/LocalizationText"): text and data
// files under the assets folder, and templates registered by the scene set-up code.
class Resources {
public:
    static void SetRoot(std::string assetsDir);
    static const std::string& root();
    // Finds the assets folder: $JELLYBOX_ASSETS, where an install puts them relative to the
    // executable (../share/games/jellybox/assets), an assets/ folder beside it or above, the source tree.
    static std::string DefaultRoot(const std::string& executablePath);

    // File for a resource path, trying the usual extensions; empty when absent.
    static std::string ResolveFile(const std::string& path, const std::vector<std::string>& extensions = {
                                                                ".json", ".txt", ".bytes", ""});
    [[nodiscard]] static std::optional<std::string> LoadText(const std::string& path);
    [[nodiscard]] static std::optional<std::vector<unsigned char>> LoadBytes(const std::string& path);

    // Templates: the builder runs once, on first load; the template lives until Clear.
    using TemplateBuilder = std::function<std::unique_ptr<SceneObject>()>;
    static void RegisterTemplate(const std::string& path, TemplateBuilder builder);
    static SceneObject* LoadTemplate(const std::string& path);  // nullptr when unknown
    static void Clear();
};

}  // namespace platform
