#include "framework/util/DeviceManager.h"

#include "framework/log/HCLogUtility.h"
#include "framework/util/HCNative.h"
#include "platform/device/InstallationId.h"

namespace HALCY::Common {

const std::string& DeviceManager::UniqueUserID() {
    return platform::InstallationId::Read(_uniqueUserID, UniqueUserIDKey, CreateUniqueUserID,
                                          [](const std::string& line) { HCLogUtility::Log(line); });
}

std::string DeviceManager::CreateUniqueUserID() { return platform::InstallationId::Create(HCNative::GetUUIDString()); }

bool DeviceManager::NotSupportVibration() {
    _initStaticValues = true;
    return _notSupportVibration;
}

void DeviceManager::ResetStaticValues() {
    _uniqueUserID.clear();
    _initStaticValues = false;
}

}  // namespace HALCY::Common
