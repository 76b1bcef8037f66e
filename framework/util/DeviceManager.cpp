/*
 * Supplies the shared cache with the store key, the generator and the log function, and builds new
 * identifiers from the native layer's UUID.
 */
#include "framework/util/DeviceManager.h"

#include "framework/log/HCLogUtility.h"
#include "framework/util/HCNative.h"

namespace HALCY::Common {

const std::string& DeviceManager::UniqueUserID() {
    return statics.UniqueUserID(UniqueUserIDKey, CreateUniqueUserID,
                                [](const std::string& line) { HCLogUtility::Log(line); });
}

std::string DeviceManager::CreateUniqueUserID() {
    return platform::InstallationId::Create(HCNative::GetUUIDString());
}

}  // namespace HALCY::Common
