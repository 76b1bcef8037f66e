#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "framework/util/HCRegexDownloadRule.h"
#include "platform/assets/AsyncOperationHandle.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace HALCY::Common {

// One complete content update, reported through events: check the remote catalogs and update
// those that changed, measure what the rules select, and download it with up to three attempts.
// A component: the update runs as a routine of its own, one at a time.
class HCAddressablesDownloader : public platform::Behaviour {
public:
    JB_COMPONENT(HCAddressablesDownloader)
public:
    platform::Event<> onUpdateCatalogComplete;
    platform::Event<> onUpdateCatalogFailure;
    platform::Event<int64_t> onDownloadReady;  // total bytes
    platform::Event<> onDownloadNotAvailable;
    platform::Event<float, int64_t, int64_t> onDownloadProgress;  // fraction, downloaded, total
    platform::Event<> onDownloadComplete;
    platform::Event<> onDownloadFailure;

    static constexpr int MAX_TRYCOUNT = 3;
    int tryCount = 0;
    // Bytes the last update measured.
    int64_t LastAddressbleDNDSize() const { return lastSize_; }

    // Starts the update (a running one is stopped first).
    void DownloadAsync(std::vector<HCRegexDownloadRule> rules);
    platform::AsyncOperationHandle<int64_t> GetDownloadSizeAsync(
        const std::vector<HCRegexDownloadRule>& rules) const;
    // The keys every rule selects in every catalog, rule by rule (a key picked twice is listed twice).
    std::vector<std::string> GetLocations(const std::vector<HCRegexDownloadRule>& rules) const;

private:
    platform::Routine Update(std::vector<HCRegexDownloadRule> rules);
    platform::Routine UpdateCatalogs();

    int64_t lastSize_ = 0;
};

}  // namespace HALCY::Common
