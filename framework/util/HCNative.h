#pragma once
#include <optional>
#include <string>

namespace HALCY::Common {

// The application's own device services. The SIM country code comes from the Android bridge,
// which this platform does not have: it reads as none here.
class HCNative {
public:
    static constexpr int AgeGate = 13;

    // Every country counts as one with an age gate, of AgeGate years.
    static bool Is_COPPA_GDPR_Country(int& ageGate) {
        ageGate = AgeGate;
        return true;
    }
    // The SIM card's ISO country code in upper case; none without a SIM bridge.
    static std::optional<std::string> GetSimIsoCountryCode();
    // A native message box (only logged without a window).
    static void ShowAlert(const std::string& title, const std::string& message);
    // The platform's device unique identifier.
    static std::string GetUUIDString();
};

}  // namespace HALCY::Common
