// The remote half of Addressables: catalog updates and bundle downloads.
#include <algorithm>
#include <set>

#include "platform/assets/Addressables.h"
#include "platform/assets/internal/AddressablesState.h"
#include "platform/net/WebRequest.h"

namespace platform {
namespace detail {
namespace {

// A SHA-256 in hex takes 64 characters, so this leaves ample room for white space around it.
constexpr size_t kMaxHashFileBytes = 1024;
// 16 shifted left by 20 bits is 16,777,216 bytes, or 16 MiB.
constexpr size_t kMaxCatalogBytes = 16u << 20;

// Cuts off any query or fragment first, then swaps the ending: "catalog.json?v=2" becomes
// "catalog.hash". A name without ".json" just gets ".hash" added.
std::string HashUrlOf(const std::string& catalogUrl) {
    std::string base = catalogUrl.substr(0, catalogUrl.find_first_of("?#"));
    if (base.ends_with(".json")) return base.substr(0, base.size() - 5) + ".hash";
    return base + ".hash";
}

// Brings the text of a hash file into one form for comparing: "AB12" with a newline after it
// becomes "ab12". The casts to unsigned char are needed because isspace and tolower are undefined
// for negative values.
std::string Trimmed(std::string s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
    size_t start = 0;
    while (start < s.size() && std::isspace(static_cast<unsigned char>(s[start]))) ++start;
    s.erase(0, start);
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Returns a request that is sent but may not be done. The caller must keep it alive and poll
// isDone; the result of Send is dropped because callers judge by result() afterwards.
std::unique_ptr<WebRequest> Fetch(const std::string& url, size_t maxBytes) {
    auto r = std::make_unique<WebRequest>(WebRequest::Get(url));
    r->SetMaxResponseBytes(maxBytes);
    if (!State().settings.caFile.empty()) r->SetCaFile(State().settings.caFile);
    (void)r->Send();
    return r;
}

// Prefers the request's own error; without one it gives the status, as in "HTTP 404" after the
// address.
std::string WhyFailed(const WebRequest& r) {
    return r.url() + ": " + (r.error().empty() ? "HTTP " + std::to_string(r.responseCode()) : r.error());
}

// Compares the whole address exactly. UpdateCatalogs fetches only addresses that pass this.
bool IsRemoteCatalog(const std::string& url) {
    auto& list = State().settings.remoteCatalogs;
    return std::find(list.begin(), list.end(), url) != list.end();
}

// Null for a configured catalog of which no copy has been loaded yet. The pointer leads into the
// shared list, so use it before the list changes.
LoadedCatalog* LoadedRemote(const std::string& url) {
    for (auto& c : State().catalogs)
        if (c.remote && c.source == url) return &c;
    return nullptr;
}

// Puts an updated catalog where the old one was, or after the other remote ones.
void Install(LoadedCatalog fresh) {
    auto& list = State().catalogs;
    if (LoadedCatalog* old = LoadedRemote(fresh.source)) {
        *old = std::move(fresh);
        return;
    }
    // The first local catalog, or the end if there is none. Inserting there keeps remote before
    // local, the order that lookups rely on: R1, L1, L2 becomes R1, R2, L1, L2.
    auto firstLocal =
        std::find_if(list.begin(), list.end(), [](const LoadedCatalog& c) { return !c.remote; });
    list.insert(firstLocal, std::move(fresh));
}

// One download job, shared by the operation's step and its progress function. A bundle goes from
// pending to active and, once stored, is counted in doneBytes; totalBytes is fixed at the start.
struct BundleDownload {
    std::vector<ResourceLocationPtr> pending;
    struct Active {
        ResourceLocationPtr bundle;
        std::unique_ptr<WebRequest> request;
    };
    std::vector<Active> active;
    int64_t doneBytes = 0;
    int64_t totalBytes = 0;
};

}  // namespace

// Keeps the order given and leaves out bundles that are local, cached or repeated. Repeats are
// recognized by hash, so the same content listed in two catalogs is downloaded once.
std::vector<ResourceLocationPtr> MissingBundles(const std::vector<ResourceLocationPtr>& bundles) {
    std::vector<ResourceLocationPtr> out;
    std::set<std::string> seen;
    for (auto& b : bundles)
        if (b->isRemote() && seen.insert(b->hash).second && !State().cache.IsCached(*b)) out.push_back(b);
    return out;
}

// Collects the bundles that a key names directly and those its locations depend on. Keys may share
// bundles; the other overload removes the repeats.
std::vector<ResourceLocationPtr> MissingBundles(const std::vector<std::string>& keys) {
    std::vector<ResourceLocationPtr> bundles;
    for (auto& key : keys) {
        for (auto& loc : LocateAll(key)) {
            if (loc->isBundle()) bundles.push_back(loc);
            bundles.insert(bundles.end(), loc->dependencies.begin(), loc->dependencies.end());
        }
    }
    return MissingBundles(bundles);
}

OperationPtr DownloadBundles(std::vector<ResourceLocationPtr> bundles) {
    auto job = std::make_shared<BundleDownload>();
    for (auto& b : bundles) job->totalBytes += b->size;
    job->pending = std::move(bundles);
    std::reverse(job->pending.begin(), job->pending.end());  // taken from the back
    auto op = Start([job](ContentOperation& op) {
        // At least 1, because a limit of 0 would start no request and the job would never end.
        const int parallel = std::max(1, State().settings.maxParallelDownloads);
        // Fills the free places: with 6 bundles to fetch and a limit of 4, the first step starts
        // 4, and later steps start the other 2 as requests finish.
        while (static_cast<int>(job->active.size()) < parallel && !job->pending.empty()) {
            ResourceLocationPtr b = job->pending.back();
            job->pending.pop_back();
            if (State().cache.IsCached(*b)) {  // another download brought it meanwhile
                job->doneBytes += b->size;
                continue;
            }
            // The size given in the catalog also serves as the limit for the response.
            job->active.push_back({b, Fetch(b->internalId, static_cast<size_t>(b->size))});
        }
        std::string error;
        for (auto it = job->active.begin(); it != job->active.end();) {
            if (!it->request->isDone()) {
                ++it;
                continue;
            }
            if (it->request->result() != WebRequest::Result::Success) {
                error = WhyFailed(*it->request);
            } else if (auto stored = State().cache.Store(*it->bundle, it->request->downloadText()); stored) {
                job->doneBytes += it->bundle->size;
            } else {
                error = stored.error();
            }
            // erase returns the element after the removed one, so the loop must not advance again
            // here.
            it = job->active.erase(it);
            if (!error.empty()) break;
        }
        // One failure ends the whole job. Bundles stored before it stay in the cache, so a new
        // attempt asks only for the others.
        if (!error.empty()) {
            job->active.clear();  // cancels the rest
            job->pending.clear();
            return op.Fail(error);
        }
        // An empty list meets this at the first step, so a download with nothing to fetch
        // succeeds.
        if (job->active.empty() && job->pending.empty()) op.Succeed(true);
    });
    // Worked out anew whenever it is asked for, from the stored bundles and what the active
    // requests have received. With 100 of 300 bytes stored and 40 received by a running request,
    // it reports 140 of 300.
    op->progress = [job] {
        DownloadStatus s;
        s.totalBytes = job->totalBytes;
        s.downloadedBytes = job->doneBytes;
        for (auto& a : job->active)
            s.downloadedBytes += static_cast<int64_t>(a.request->downloadText().size());
        s.downloadedBytes = std::min(s.downloadedBytes, s.totalBytes);
        return s;
    };
    return op;
}

}  // namespace detail

using namespace detail;

AsyncOperationHandle<std::vector<std::string>> Addressables::CheckForCatalogUpdates() {
    EnsureInitialized();
    struct Check {
        std::string url;
        std::unique_ptr<WebRequest> request;
    };
    // Held by a shared pointer so that the step can be copied although each request has a single
    // owner.
    auto checks = std::make_shared<std::vector<Check>>();
    for (auto& url : State().settings.remoteCatalogs)
        checks->push_back({url, Fetch(HashUrlOf(url), kMaxHashFileBytes)});
    return AsyncOperationHandle<std::vector<std::string>>(Start([checks](ContentOperation& op) {
        // All requests were sent up front and run side by side; nothing is compared until the last
        // one is done.
        for (auto& c : *checks)
            if (!c.request->isDone()) return;
        std::vector<std::string> changed;
        for (auto& c : *checks) {
            // One hash file that cannot be fetched fails the whole check, even if other catalogs
            // have changed.
            if (c.request->result() != WebRequest::Result::Success) return op.Fail(WhyFailed(*c.request));
            LoadedCatalog* loaded = LoadedRemote(c.url);
            // A catalog that is not loaded counts as changed. The loaded hash was trimmed and put
            // in lower case by UpdateCatalogs, so the fetched one needs the same treatment.
            if (!loaded || loaded->hash != Trimmed(c.request->downloadText())) changed.push_back(c.url);
        }
        op.Succeed(changed);
    }));
}

AsyncOperationHandle<std::vector<std::string>> Addressables::UpdateCatalogs(
    std::vector<std::string> catalogs) {
    EnsureInitialized();
    if (catalogs.empty()) catalogs = State().settings.remoteCatalogs;
    struct Update {
        std::string url;
        std::unique_ptr<WebRequest> hash, catalog;
    };
    auto updates = std::make_shared<std::vector<Update>>();
    for (auto& url : catalogs) {
        // An address that is not configured fails the whole call, and the requests made for those
        // before it are dropped with `updates`.
        if (!IsRemoteCatalog(url))
            return AsyncOperationHandle<std::vector<std::string>>(Failed("not a remote catalog: " + url));
        // Both files are requested together. If the server changes between the two replies, the
        // hash test below fails and the loaded catalog stays.
        updates->push_back({url, Fetch(HashUrlOf(url), kMaxHashFileBytes), Fetch(url, kMaxCatalogBytes)});
    }
    return AsyncOperationHandle<std::vector<std::string>>(Start([updates](ContentOperation& op) {
        for (auto& u : *updates)
            if (!u.hash->isDone() || !u.catalog->isDone()) return;
        std::vector<std::string> updated;
        std::string failure;
        for (auto& u : *updates) {
            std::string error;
            for (auto* r : {u.hash.get(), u.catalog.get()})
                if (r->result() != WebRequest::Result::Success && error.empty()) error = WhyFailed(*r);
            std::string hash = Trimmed(u.hash->downloadText());
            const std::string& text = u.catalog->downloadText();
            if (error.empty() && Sha256Hex(text) != hash)
                error = u.url + ": the catalog does not match its hash file";
            if (error.empty()) {
                // The order matters: text that does not parse never replaces the cached copy, and
                // a catalog is installed only once it is stored, so the next start finds the same
                // one.
                auto parsed = ContentCatalog::Parse(text, u.url);
                auto stored = parsed ? State().cache.StoreCatalog(u.url, text, hash)
                                     : Result<>(Failure{parsed.error()});
                if (stored) {
                    Install({u.url, true, hash, std::move(parsed).value()});
                    updated.push_back(u.url);
                } else {
                    error = u.url + ": " + stored.error();
                }
            }
            // Only the first failure is reported, but the loop goes on, so the other catalogs are
            // still stored and installed even though the operation then fails as a whole.
            if (!error.empty() && failure.empty()) failure = error;
        }
        if (!failure.empty()) return op.Fail(failure);
        op.Succeed(updated);
    }));
}

AsyncOperationHandle<int64_t> Addressables::GetDownloadSizeAsync(const std::vector<std::string>& keys) {
    int64_t size = 0;
    // Adds up the full sizes of the bundles not yet cached, without a request: of two bundles of
    // 10 and 20 bytes with the first one cached, 20 remain.
    for (auto& b : MissingBundles(keys)) size += b->size;
    return AsyncOperationHandle<int64_t>(Finished(size));
}

AsyncOperationHandle<bool> Addressables::DownloadDependenciesAsync(const std::vector<std::string>& keys) {
    // Keys that are unknown or have all their bundles cached add nothing to the list, and an empty
    // list succeeds.
    return AsyncOperationHandle<bool>(DownloadBundles(MissingBundles(keys)));
}

}  // namespace platform
