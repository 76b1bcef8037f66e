#pragma once
#include <string>

namespace HALCY::Common {

// The installation's user identifier, kept in the persistent store under "UniqueUserID".
class DeviceManager {
public:
    static constexpr const char* UniqueUserIDKey = "UniqueUserID";

    // 32 upper-case hexadecimal digits, made once per installation; read from the store once per
    // run. Logs "UniqueUserID = <id>" when it is first read.
    static const std::string& UniqueUserID();
    // A new identifier (not stored): the device identifier mixed with a fresh random one.
    static std::string CreateUniqueUserID();
    static bool NotSupportVibration();

    // Forgets what this run has read (a restart, for tests).
    static void ResetStaticValues();

private:
    static inline std::string _uniqueUserID;
    static inline bool _initStaticValues = false;
    static inline bool _notSupportVibration = false;
};

}  // namespace HALCY::Common
