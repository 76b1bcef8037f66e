#pragma once
#include <string>

// Deployment settings of the ranking boards: the resource "config/ranking" (JSON with "enabled",
// "url", "timeoutSeconds", "topCount", "geoUrl", "developerUrl"), each value overridable by the
// environment variables JELLYBOX_RANKING_ENABLED ("0" or "1"), JELLYBOX_RANKING_URL,
// JELLYBOX_RANKING_TIMEOUT, JELLYBOX_RANKING_TOP, JELLYBOX_RANKING_GEO_URL and
// JELLYBOX_RANKING_DEVELOPER_URL. An empty url means the embedded service: the game runs the
// ranking service itself on loopback, its boards in the data folder.
struct RankingSettings {
    bool enabled = true;
    std::string url;
    int timeoutSeconds = 10;
    int topCount = 100;
    std::string geoUrl;        // answers {"countryCode"}; empty: the locale's region
    std::string developerUrl;  // the development server of the dummy-fill and reset operations

    static constexpr const char* kResource = "config/ranking";
    static RankingSettings Load();
    // An https address, or http on a loopback host; anything else is refused.
    static bool IsAllowedServiceUrl(const std::string& url);
};
