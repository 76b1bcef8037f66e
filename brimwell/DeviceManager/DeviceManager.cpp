#include "brimwell/DeviceManager/DeviceManager.h"

#include "platform/core/Debug.h"
#include "platform/device/Device.h"
#include "platform/device/InstallationId.h"

namespace Brimwell::DeviceManager {

const std::string& DeviceManager::UniqueUserID() {
    return platform::InstallationId::Read(_uniqueUserID, UniqueUserIDKey, CreateUniqueUserID,
                                          [](const std::string& line) { platform::Debug::Log(line); });
}

std::string DeviceManager::CreateUniqueUserID() {
    return platform::InstallationId::Create(platform::Device::deviceUniqueIdentifier());
}

bool DeviceManager::NotSupportVibration() {
    _initStaticValues = true;
    return _notSupportVibration;
}

void DeviceManager::ResetStaticValues() {
    _uniqueUserID.clear();
    _initStaticValues = false;
}

}  // namespace Brimwell::DeviceManager
