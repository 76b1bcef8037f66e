/*
 * Passes alerts and the device identifier to the platform layer; the country code is a fixed none,
 * so callers must handle its absence.
 */
#include "framework/util/HCNative.h"

#include "platform/device/Device.h"
#include "platform/device/NativeAlert.h"

namespace HALCY::Common {

std::optional<std::string> HCNative::GetSimIsoCountryCode() { return std::nullopt; }

void HCNative::ShowAlert(const std::string& title, const std::string& message) {
    platform::NativeAlert::Show(title, message);
}

std::string HCNative::GetUUIDString() { return platform::Device::deviceUniqueIdentifier(); }

}  // namespace HALCY::Common
