#pragma once
#include <functional>
#include <vector>

#include "framework/util/HCRegexDownloadRule.h"

namespace HALCY::Common {

// Implemented by a component on one of a scene's root objects: told when the scene becomes
// current (or is entered again) and when it stops being current or goes.
class HCIScene {
public:
    virtual ~HCIScene() = default;
    virtual void OnLoadScene() = 0;
    virtual void OnUnloadScene() = 0;
};

// Implemented by a download popup's component: downloads what the rules pick, then calls onComplete.
class HCIDownloadPopup {
public:
    virtual ~HCIDownloadPopup() = default;
    virtual void StartDownload(const std::vector<HCRegexDownloadRule>& rules,
                               std::function<void()> onComplete) = 0;
};

}  // namespace HALCY::Common
