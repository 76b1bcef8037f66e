#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "brimwell/Utility/Singleton.h"
#include "game/play/E_UI.h"
#include "game/ranking/CreateNickNameInfo.h"
#include "game/ranking/RankingSettings.h"
#include "platform/core/Routine.h"

// The client of the ranking service: creates the player's nickname, posts new bests and fetches
// a board's top list with the player's rank, and routes the answers to the player records and
// the ranking popups. Every request is real HTTP to the service address of the settings, or to
// the service the game runs itself on loopback when none is set.
//
// Answers are checked before use (see RankingAnswers). A list answer goes only to the popup that
// asked, while it is open on the board it asked for, and only when it is the newest it asked.
// A best made while offline waits as a pending score (the highest per board) and is sent before
// the next list of that board.
class JsonRequest : public Brimwell::Utility::Singleton<JsonRequest> {
    JB_COMPONENT(JsonRequest)
public:
    enum class E_RequestType {
        CreateNickName = 0,
        RankingNewScore = 1,
        RankingList = 2,
        RankingList_MyRank = 3,
        ETC = 4
    };

    std::string url_realApps;
    std::string url_betaApps;
    std::string url_devApps;
    std::string url_gameType = "5be07d19f62a4c3e9a81d0b7c54e2f63";

    // Runs the embedded service with its boards in `storeFile` and `topCount` rows a list, and
    // returns its base address ("http://127.0.0.1:port"), empty when it cannot start. Registered
    // by the application, which owns the service.
    using EmbeddedService = std::function<std::string(const std::string& storeFile, int topCount)>;
    static void SetEmbeddedService(EmbeddedService start);

    void Awake() override;
    void Start() override;

    const RankingSettings& settings() const { return settings_; }
    // False while rankings are off or no service address could be had.
    bool available() const { return !url_realApps.empty(); }
    // Whether the service can be reached: always for a loopback one, else the platform's network.
    bool Reachable() const;

    const std::string& GetBaseURL() const { return url_realApps; }
    std::string GetUrlCreateNickName() const;
    std::string GetUrlNewScore() const;
    std::string GetUrlRankingList_N_MyRank() const;

    // Request bodies, as sent.
    static nlohmann::ordered_json CreateNickNameBody(const std::string& countryCode);
    static nlohmann::ordered_json NewScoreBody(const std::string& name, const std::string& nationCode,
                                               double newScore, int gameLevel);
    static nlohmann::ordered_json RankingListBody(const std::string& name, const std::string& nationCode,
                                                  int gameLevel);

    void CreateNickName();
    void CreateNickName(const std::string& countryCode);
    void RequestNewScore(double newScore, int gameLevel);
    void RequestNewScore(const std::string& name, const std::string& nationCode, double newScore,
                         int gameLevel);
    // Asks for the board's list for the popup on screen (the screen director's current panel).
    void RequestRankingList_N_MyRanking(int gamelevel);
    void GetIP();
    // The developer operations go only to the developer service (url_devApps: a ranking service
    // started with its developer flag, reached on loopback); anywhere else they are refused.
    bool DeveloperServiceAvailable() const;
    void RequestAddServerRankingDummy();
    void RequestServerRankingClear(int gamelevel);
    // A made-up score for the developer service, under an identity it registered (read by the
    // caller before anything is deleted).
    void RequestDeveloperScore(const CreateNickNameInfo& who, const std::string& secret, int score,
                               int gameLevel);
    int developerRequestsInFlight() const { return developerInFlight_; }

    // Gets a nickname when rankings are on and none is stored: the country from the geo address
    // when one is set, else from the locale's region ("US" when it names none). Called at start
    // and when the connectivity watcher reports "connected".
    void EnsureIdentity();
    // Sends the board's pending score when there is one and nothing for that board is in flight.
    void SendPendingScore(int gameLevel);
    // Requests in flight, for tests and the frame loop's idle check.
    int inFlight() const { return inFlight_; }

private:
    struct Tag {
        E_UI popup = E_UI::MAX;
        int board = 0;
        uint64_t sequence = 0;
        double score = 0;  // a score request's score
    };
    platform::Routine corWebRequest(std::string url, nlohmann::ordered_json jsonData, E_RequestType e_Type,
                                    Tag tag);
    void ResJson(E_RequestType eType, long status, const std::string& jsonTxt, Tag tag);
    void ResFailed(E_RequestType eType, Tag tag);
    platform::Routine corWebGet(std::string getUrl);
    platform::Routine corDeveloperScore(std::string url, std::string body, std::string secret);
    platform::Routine corGetIP();
    platform::Routine corRankingList(Tag tag);
    void ResolveServiceAddress();

    RankingSettings settings_;
    bool embedded_ = false;
    bool creatingNickName_ = false;
    int inFlight_ = 0;
    int developerInFlight_ = 0;
    int scoresInFlight_[2] = {0, 0};
    uint64_t sequence_ = 0;
    std::map<std::pair<E_UI, int>, uint64_t> newestList_;  // per popup and board
    std::map<std::pair<E_UI, int>, bool> listInFlight_;
};
