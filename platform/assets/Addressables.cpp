/*
 * Finds locations for addresses in the loaded catalogs and turns them into assets, copied objects
 * or scenes. A load looks up its location at once, then an operation waits for missing bundles
 * before it produces the result. Settings, catalogs, the bundle cache and the list of copies live
 * in one state object, which the download code uses as well. Lookups initialize that state when
 * needed; Configure and ClearCachedSettings only drop the catalogs and mark it uninitialized, so
 * the next lookup loads them again.
 */
#include "platform/assets/Addressables.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/assets/internal/AddressablesState.h"
#include "platform/assets/internal/ContentUrl.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/core/Result.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/Texture.h"
#include "platform/storage/DataFolder.h"
#include "platform/zip/ZipReader.h"

namespace fs = std::filesystem;

namespace platform {
namespace detail {

AddressablesState& State() {
    static AddressablesState s;
    return s;
}

namespace {

// Splits at spaces, commas, newlines and tabs. The space added to the end pushes out the last
// item, and empty items are dropped, so "a, b" gives "a" and "b".
std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> out;
    std::string item;
    for (char c : text + " ") {
        if (c == ' ' || c == ',' || c == '\n' || c == '\t') {
            if (!item.empty()) out.push_back(item);
            item.clear();
        } else {
            item += c;
        }
    }
    return out;
}

// Data and text can be read as raw bytes; everything else only as its own type.
bool TypeServes(const std::string& stored, const char* asked) {
    if (stored == asked) return true;
    return std::string_view(asked) == ResourceType::Bytes &&
           (stored == ResourceType::TextAsset || stored == ResourceType::Texture2D);
}

// The first match wins, and since remote catalogs stand first, their entry hides a local one with
// the same address. LocateAll also finds locations by label, so the primaryKey test keeps only
// those whose own address was asked for.
ResourceLocationPtr FindLocation(const std::string& address, const char* type) {
    for (auto& loc : LocateAll(address))
        if (loc->primaryKey == address && TypeServes(loc->resourceType, type)) return loc;
    return nullptr;
}

// The entry named `name` in the first of the bundles that has it.
Result<Bytes> ReadFromBundles(const ResourceLocation& loc) {
    const BundleCache& cache = State().cache;
    for (auto& bundle : loc.dependencies) {
        auto reader = ZipReader::Open(cache.PathFor(*bundle), "");
        // A bundle that cannot be opened ends the search with its error, even if a later bundle
        // has the entry.
        if (!reader) return Failure{reader.error()};
        const auto& entries = reader.value()->entries();
        for (size_t i = 0; i < entries.size(); ++i)
            if (!entries[i].isDirectory && entries[i].name == loc.internalId) return reader.value()->Read(i);
    }
    return Failure{"no entry " + loc.internalId + " in the bundles of " + loc.primaryKey};
}

// With dependencies, internalId is the name of an entry inside the bundles; without them it is the
// name of a resource in the assets folder.
Result<Bytes> ReadData(const ResourceLocation& loc) {
    if (!loc.dependencies.empty()) return ReadFromBundles(loc);
    auto bytes = Resources::LoadBytes(loc.internalId);
    if (!bytes) return Failure{"no resource " + loc.internalId};
    return std::move(*bytes);
}

// Turns the location into the asset; runs once its bundles are there.
void Produce(ContentOperation& op, const ResourceLocation& loc, const char* type) {
    // As a string_view the type is compared by its text; comparing the bare pointers would compare
    // addresses.
    std::string_view asked = type;
    if (asked == ResourceType::Template) {
        // The result is the registered template itself, not a copy. InstantiateAsync reads it back
        // as a SceneObject*, so the pointer type given to Succeed must stay the same.
        if (SceneObject* proto = Resources::LoadTemplate(loc.internalId))
            op.Succeed(proto);
        else
            op.Fail("no template is registered as " + loc.internalId);
        return;
    }
    if (asked == ResourceType::AudioClip) {
        // The mixer reads sounds from files: they are not taken from bundles.
        auto clip = loc.dependencies.empty() ? AudioClip::Load(loc.internalId) : nullptr;
        if (clip)
            op.Succeed(clip);
        else
            op.Fail(
                loc.primaryKey + ": no sound at " + loc.internalId +
                (loc.dependencies.empty() ? "" : " (sounds come from the assets folder, not from bundles)"));
        return;
    }
    auto bytes = ReadData(loc);
    if (!bytes) return op.Fail(loc.primaryKey + ": " + bytes.error());
    if (asked == ResourceType::TextAsset) {
        auto text = std::make_shared<TextAsset>();
        text->name = loc.primaryKey;
        text->text.assign(bytes.value().begin(), bytes.value().end());
        // The result is read back by its exact type, so the pointer is first turned into the
        // pointer to const that AddressableType names.
        op.Succeed(std::shared_ptr<const TextAsset>(std::move(text)));
    } else if (asked == ResourceType::Texture2D) {
        auto texture = ImageCodec::Decode(ByteView(bytes.value()), loc.primaryKey, {});
        if (!texture) return op.Fail(texture.error());
        op.Succeed(texture.value());
    } else {
        // Of the types in AddressableType only Bytes is left here. TypeServes also lets texts and
        // textures through for it, and they are handed over undecoded.
        op.Succeed(std::make_shared<const Bytes>(std::move(bytes).value()));
    }
}

// Steps with `then` once the remote bundles of `loc` are cached, or fails with the download's reason.
OperationPtr AfterBundles(const ResourceLocationPtr& loc, std::function<void(ContentOperation&)> then) {
    // Stays null when every bundle is local or already cached; the step then goes straight to
    // `then`.
    OperationPtr download;
    auto missing = MissingBundles(loc->dependencies);
    if (!missing.empty()) download = DownloadBundles(std::move(missing));
    return Start([download, then = std::move(then)](ContentOperation& op) {
        // Returning without Succeed or Fail leaves the operation unfinished, to be stepped again.
        if (download && !download->done) return;
        if (download && download->status == AsyncOperationStatus::Failed) return op.Fail(download->error);
        // This can run in more than one step: LoadSceneAsync starts its load in the first and
        // checks on it in the later ones.
        then(op);
    });
}

}  // namespace

// InitializeAsync does all its work before it returns, so the catalogs can be used right after
// this.
void EnsureInitialized() {
    if (!State().initialized) Addressables::InitializeAsync();
}

// Joins the matches of all catalogs in list order and keeps duplicates: an address found in a
// remote and a local catalog gives both locations, the remote one first.
std::vector<ResourceLocationPtr> LocateAll(const std::string& key) {
    EnsureInitialized();
    std::vector<ResourceLocationPtr> out, found;
    for (auto& c : State().catalogs)
        if (c.catalog.Locate(key, found)) out.insert(out.end(), found.begin(), found.end());
    return out;
}

}  // namespace detail

using namespace detail;

Addressables::Settings Addressables::DeploymentSettings() {
    Settings s;
    s.cacheFolder = DataFolder::Default() + "content/";
    std::string builtin = Resources::root() + "/content/catalog.json";
    if (fs::exists(builtin)) s.localCatalogs.push_back(builtin);
    std::vector<std::string> remote;
    if (auto text = ReadWholeFile(Resources::root() + "/config/content.json")) {
        // With exceptions turned off, broken JSON gives a discarded value. That is not an object,
        // so the list stays empty.
        auto doc = nlohmann::json::parse(*text, nullptr, false);
        auto list = doc.is_object() ? doc.find("remoteCatalogs") : doc.end();
        if (doc.is_object() && list != doc.end() && list->is_array())
            for (auto& url : *list)
                if (url.is_string()) remote.push_back(url.get<std::string>());
    }
    // The variable replaces the file's list rather than adding to it; if it holds only separators,
    // no remote catalogs are left.
    if (const char* env = std::getenv("JELLYBOX_CONTENT_CATALOGS")) remote = SplitList(env);
    for (auto& url : remote) {
        if (IsAllowedContentUrl(url))
            s.remoteCatalogs.push_back(url);
        else
            Debug::LogError("Addressables: a remote catalog must come over https (http only on loopback): " +
                            url);
    }
    return s;
}

void Addressables::Configure(Settings settings) {
    // These settings win over the deployment settings at each initialization until the next
    // Configure.
    State().configured = std::move(settings);
    State().initialized = false;
    State().catalogs.clear();
}

void Addressables::ClearCachedSettings() {
    State().deployment.reset();
    State().initialized = false;
    State().catalogs.clear();
}

AsyncOperationHandle<bool> Addressables::InitializeAsync() {
    AddressablesState& s = State();
    if (s.initialized) return AsyncOperationHandle<bool>(Finished(true));
    // The deployment settings are read only if Configure has set none, and are then kept until
    // ClearCachedSettings.
    if (!s.configured && !s.deployment) s.deployment = DeploymentSettings();
    s.settings = s.configured ? *s.configured : *s.deployment;
    if (s.settings.cacheFolder.empty()) s.settings.cacheFolder = DataFolder::Default() + "content/";
    // The cache must point at the chosen folder before RemoveIncomplete and LoadCatalog work on
    // it.
    s.cache = BundleCache(s.settings.cacheFolder);
    s.cache.RemoveIncomplete();
    s.catalogs.clear();
    // Set whatever becomes of the catalogs below: one that is missing or refused is skipped and
    // does not make the initialization fail or run again.
    s.initialized = true;
    // Remote catalogs go into the list before local ones, which gives them precedence in lookups.
    // Only cached copies are read, without a request, so a catalog that was never downloaded stays
    // out until UpdateCatalogs brings it.
    for (auto& url : s.settings.remoteCatalogs) {
        auto cached = s.cache.LoadCatalog(url);
        if (!cached) continue;
        if (auto c = ContentCatalog::Parse(cached->text, url))
            s.catalogs.push_back({url, true, cached->hash, std::move(c).value()});
        else
            Debug::LogError("Addressables: the cached catalog of " + url + " is refused: " + c.error());
    }
    for (auto& file : s.settings.localCatalogs) {
        auto text = ReadWholeFile(file);
        if (!text) {
            Debug::LogError("Addressables: cannot read the catalog " + file);
            continue;
        }
        if (auto c = ContentCatalog::Parse(*text, file))
            s.catalogs.push_back({file, false, {}, std::move(c).value()});
        else
            Debug::LogError("Addressables: the catalog " + file + " is refused: " + c.error());
    }
    return AsyncOperationHandle<bool>(Finished(true));
}

bool Addressables::initialized() { return State().initialized; }

std::string Addressables::cacheFolder() {
    EnsureInitialized();
    return State().cache.folder();
}

std::vector<const ContentCatalog*> Addressables::ResourceLocators() {
    EnsureInitialized();
    std::vector<const ContentCatalog*> out;
    // These pointers lead into the shared list, so callers must not keep them across Configure,
    // ClearCachedSettings or a catalog update.
    for (auto& c : State().catalogs) out.push_back(&c.catalog);
    return out;
}

AsyncOperationHandle<std::vector<ResourceLocationPtr>> Addressables::LoadResourceLocationsAsync(
    const std::string& key) {
    // An unknown key is no failure; it gives an empty list.
    return AsyncOperationHandle<std::vector<ResourceLocationPtr>>(Finished(LocateAll(key)));
}

OperationPtr Addressables::LoadAsset(const std::string& address, const char* type) {
    ResourceLocationPtr loc = FindLocation(address, type);
    if (!loc) return Failed("no " + std::string(type) + " at the address " + address);
    // type is captured as a bare pointer, so it must be text that outlives the operation, as the
    // constants in AddressableType do.
    return AfterBundles(loc, [loc, type](ContentOperation& op) { Produce(op, *loc, type); });
}

AsyncOperationHandle<SceneObject*> Addressables::InstantiateAsync(const std::string& address,
                                                                  SceneObject* parent) {
    // The parent may be destroyed while the template loads, which turns the Ref null. hadParent
    // tells that case, which fails, from a call without a parent, which puts the copy in the
    // active scene.
    Ref<SceneObject> parentRef(parent);
    auto load = LoadAsset(address, ResourceType::Template);
    return AsyncOperationHandle<SceneObject*>(
        Start([load, parentRef, hadParent = parent != nullptr](ContentOperation& op) {
            if (!load->done) return;
            if (load->status == AsyncOperationStatus::Failed) return op.Fail(load->error);
            auto* proto = std::any_cast<SceneObject*>(load->result);
            if (hadParent && !parentRef) return op.Fail("the parent was destroyed before the copy was made");
            SceneObject* copy = nullptr;
            if (hadParent)
                copy = Instantiate(*proto, parentRef.get());
            else if (Engine::Exists() && Engine::Get().activeScene())
                copy = Instantiate(*proto, *Engine::Get().activeScene());
            // copy is still null here if no parent was given and there is no engine or active
            // scene.
            if (!copy) return op.Fail("no scene to put a copy of " + proto->name + " in");
            State().instances.emplace_back(copy);
            op.Succeed(copy);
        }));
}

bool Addressables::ReleaseInstance(SceneObject* instance) {
    if (!instance) return false;
    auto& list = State().instances;
    // Copies that were destroyed some other way are dropped first, so the list does not fill up
    // with dead entries.
    std::erase_if(list, [](const Ref<SceneObject>& r) { return !r; });
    auto it = std::find(list.begin(), list.end(), Ref<SceneObject>(instance));
    if (it == list.end()) return false;
    // Off the list before Destroy, so a second call with the same object finds nothing and returns
    // false.
    list.erase(it);
    Destroy(instance);
    return true;
}

AsyncOperationHandle<SceneInstance> Addressables::LoadSceneAsync(const std::string& address,
                                                                 LoadSceneMode mode) {
    ResourceLocationPtr loc = FindLocation(address, ResourceType::Scene);
    if (!loc) return AsyncOperationHandle<SceneInstance>(Failed("no Scene at the address " + address));
    // Null until the bundles are there. The lambda keeps its own copy and is mutable, so the load
    // started in one step is still there in the next and is not started twice.
    std::shared_ptr<AsyncLoad> load;
    return AsyncOperationHandle<SceneInstance>(
        AfterBundles(loc, [loc, mode, load](ContentOperation& op) mutable {
            if (!load) {
                if (!SceneLoader::IsRegistered(loc->internalId))
                    return op.Fail("no scene is registered as " + loc->internalId);
                load = SceneLoader::LoadAsync(loc->internalId, mode);
            }
            if (load->failed) return op.Fail("the scene " + load->sceneName + " did not load");
            // While the load is neither failed nor done, the step ends without a result and is run
            // again.
            if (load->isDone) op.Succeed(SceneInstance{load->scene});
        }));
}

AsyncOperationHandle<bool> Addressables::UnloadSceneAsync(const AsyncOperationHandle<SceneInstance>& scene) {
    Scene* s = scene.Result().scene;
    if (!s) return AsyncOperationHandle<bool>(Failed("the scene was not loaded"));
    // The operation is finished as soon as Unload returns; it does not wait for anything further.
    SceneLoader::Unload(s);
    return AsyncOperationHandle<bool>(Finished(true));
}

}  // namespace platform
