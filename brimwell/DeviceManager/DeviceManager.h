#pragma once
#include <string>

#include "brimwell/Utility/Singleton.h"
#include "platform/device/InstallationId.h"

namespace Brimwell::DeviceManager {

// A game-utilities singleton whose members used are static: the installation's user identifier,
// kept in the store under the framework's key; its first read in a run goes to the debug log.
class DeviceManager : public Utility::Singleton<DeviceManager> {
    JB_COMPONENT(DeviceManager)
public:
    static constexpr const char* UniqueUserIDKey = "UniqueUserID";

    static const std::string& UniqueUserID();
    static std::string CreateUniqueUserID();
    static bool NotSupportVibration() { return statics.NotSupportVibration(); }
    static void ResetStaticValues() { statics.Reset(); }

private:
    static inline platform::InstallationIdCache statics;
};

}  // namespace Brimwell::DeviceManager
