#pragma once
#include <string>

#include "platform/device/InstallationId.h"

namespace HALCY::Common {

// The installation's user identifier (32 upper-case hexadecimal digits), made once and kept in
// the persistent store; its first read in a run is logged through the framework log.
class DeviceManager {
public:
    static constexpr const char* UniqueUserIDKey = "UniqueUserID";

    static const std::string& UniqueUserID();
    // A new identifier, not stored.
    static std::string CreateUniqueUserID();
    static bool NotSupportVibration() { return statics.NotSupportVibration(); }
    static void ResetStaticValues() { statics.Reset(); }

private:
    static inline platform::InstallationIdCache statics;
};

}  // namespace HALCY::Common
