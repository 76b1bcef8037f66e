#pragma once
#include <string>

namespace platform {

// The app-tracking permission of the device. A desktop has no such prompt and no advertising
// identifier: tracking reads as restricted and the identifier as empty.
class AppTracking {
public:
    enum class Authorization { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };
    static Authorization Status() { return Authorization::Restricted; }
    static std::string AdvertisingIdentifier() { return {}; }
};

}  // namespace platform
