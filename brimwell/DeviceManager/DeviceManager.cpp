/*
 * Each read hands the shared cache the store key, a creator that derives an identifier from the
 * device's own, and a writer to the debug log.
 */
#include "brimwell/DeviceManager/DeviceManager.h"

#include "platform/core/Debug.h"
#include "platform/device/Device.h"

namespace Brimwell::DeviceManager {

const std::string& DeviceManager::UniqueUserID() {
    return statics.UniqueUserID(UniqueUserIDKey, CreateUniqueUserID,
                                [](const std::string& line) { platform::Debug::Log(line); });
}

std::string DeviceManager::CreateUniqueUserID() {
    return platform::InstallationId::Create(platform::Device::deviceUniqueIdentifier());
}

}  // namespace Brimwell::DeviceManager
