/*
 * Init drops the cached settings before it initializes, so they are read afresh, and waits for the
 * end; InitAsync keeps them and leaves the waiting to the caller through the returned handle.
 */
#include "framework/util/HCAddressablesConfig.h"

#include "framework/log/HCLogUtility.h"
#include "platform/assets/Addressables.h"

namespace HALCY::Common {

namespace {
constexpr const char* kInitLine = "<color=cyan>[Addressables]</color> Initialize Addressables";
}

platform::Routine HCAddressablesConfig::Init(std::string) {
    platform::Addressables::ClearCachedSettings();
    HCLogUtility::Log(kInitLine);
    co_await platform::Addressables::InitializeAsync();
}

platform::AsyncOperationHandle<bool> HCAddressablesConfig::InitAsync() {
    HCLogUtility::Log(kInitLine);
    return platform::Addressables::InitializeAsync();
}

}  // namespace HALCY::Common
