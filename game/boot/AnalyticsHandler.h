#pragma once
#include <any>
#include <map>
#include <string>

// Analytics events. This platform has no analytics client: events go to the framework log (and
// leave the machine only with it, when log shipping was started), never to a third party.
// Parameter values are text, double, float (sent as double), 64-bit or 32-bit integers (sent as
// 64-bit); anything else, or no value, is left out with a warning.
class AnalyticsHandler {
public:
    static constexpr const char* kTag = "[FrameworkLogAnalytics]";
    using Parameters = std::map<std::string, std::any>;

    static void SendAnalyticsEvent(const std::string& eventName, const Parameters* parameters = nullptr);
};
