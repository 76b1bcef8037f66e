/*
 * Finds and reads files under one root folder, and keeps named templates that are built on demand.
 * LoadText goes through LoadBytes, which goes through ResolveFile, so both refuse absolute paths
 * and paths with a ".." part. Root and templates share one static state.
 */
#include "platform/core/Resources.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/core/Debug.h"
#include "platform/core/RunState.h"
#include "platform/core/SceneObject.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

struct TemplateEntry {
    Resources::TemplateBuilder builder;
    std::unique_ptr<SceneObject> prototype;
};

struct ResourceState {
    std::string root = JELLYBOX_SOURCE_ASSETS;
    std::map<std::string, TemplateEntry> templates;
};

ResourceState& state() {
    static ResourceState s;
    [[maybe_unused]] static const bool reset = ResetWhenEngineEnds([] { state() = ResourceState{}; });
    return s;
}

// Compares whole path parts: "a/../b" is refused, while "a..b" passes.
bool SafeRelative(const std::string& path) {
    fs::path p(path);
    if (p.is_absolute()) return false;
    for (auto& part : p)
        if (part == "..") return false;
    return true;
}

}  // namespace

void Resources::SetRoot(std::string assetsDir) { state().root = std::move(assetsDir); }
const std::string& Resources::root() { return state().root; }

std::string Resources::DefaultRoot(const std::string& executablePath) {
    // An empty variable counts as unset; a set one is used without checking that the folder
    // exists.
    if (const char* env = std::getenv("JELLYBOX_ASSETS"); env && *env) return env;
    std::error_code ec;
    fs::path exe = fs::weakly_canonical(executablePath, ec);
    fs::path installed = (exe.parent_path() / JELLYBOX_ASSETS_FROM_BIN).lexically_normal();
    if (fs::is_directory(installed, ec)) return installed.string();
    for (fs::path dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
        if (fs::is_directory(dir / "assets", ec)) return (dir / "assets").string();
        // The parent of a root directory is itself, so without this the walk would not end.
        if (dir == dir.parent_path()) break;
    }
    return JELLYBOX_SOURCE_ASSETS;
}

std::string Resources::ResolveFile(const std::string& path, const std::vector<std::string>& extensions) {
    if (!SafeRelative(path)) return {};
    std::error_code ec;
    for (auto& ext : extensions) {
        // The extension is appended to the text, so "v1.2" becomes "v1.2.json"; the first match in
        // list order wins.
        fs::path f = fs::path(state().root) / (path + ext);
        if (fs::is_regular_file(f, ec)) return f.string();
    }
    return {};
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
    auto bytes = LoadBytes(path);
    if (!bytes) return std::nullopt;
    std::string text(bytes->begin(), bytes->end());
    // rfind from position 0 can match just at the start, so the same bytes later in the text stay.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);  // byte-order mark
    return text;
}

std::optional<std::vector<unsigned char>> Resources::LoadBytes(const std::string& path) {
    std::string file = ResolveFile(path);
    if (file.empty()) {
        Debug::LogWarning("Resource not found: " + path);
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Debug::LogError("Resource unreadable: " + file);
        return std::nullopt;
    }
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void Resources::RegisterTemplate(const std::string& path, TemplateBuilder builder) {
    auto& e = state().templates[path];
    e.builder = std::move(builder);
    // Destroys the template built by an earlier builder, so pointers LoadTemplate gave out for
    // this path must not be used afterwards.
    e.prototype.reset();
}

SceneObject* Resources::LoadTemplate(const std::string& path) {
    auto it = state().templates.find(path);
    if (it == state().templates.end()) {
        Debug::LogWarning("Template not found: " + path);
        return nullptr;
    }
    // A builder that returns null leaves the entry empty and is run again on the next load.
    if (!it->second.prototype) it->second.prototype = it->second.builder();
    return it->second.prototype.get();
}

// The builders go too, so a path must be registered again before it loads.
void Resources::Clear() { state().templates.clear(); }

}  // namespace platform
