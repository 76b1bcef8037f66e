/*
 * Talks to the ranking service: it obtains the player's nickname, delivers best scores and fetches
 * the two boards for the ranking popups. Awake settles the service address and Start asks for an
 * identity; later requests run as routines through corWebRequest, which hands the outcome to
 * ResJson or ResFailed. A score is stored as pending before it is sent and cleared only after a
 * good answer, so it survives being offline. In-flight counters and flags let callers skip
 * duplicates and let a board request wait for its score. Developer operations use a separate
 * address and only log their answers.
 */
#include "game/ranking/JsonRequest.h"

#include <algorithm>
#include <filesystem>

#include "game/play/MainGameManager.h"
#include "game/play/MainGameUIManager.h"
#include "game/ranking/RankingAnswers.h"
#include "game/records/DataManager.h"
#include "platform/core/Debug.h"
#include "platform/device/Device.h"
#include "platform/net/WebRequest.h"
#include "platform/storage/PlayerPrefs.h"

using platform::Debug;
using platform::Routine;
using platform::WebRequest;

namespace {

constexpr const char* kContentType = "application/json;charset=UTF-8";
// Upper limit for an answer, 65536 bytes, set on every request made here.
constexpr size_t kMaxAnswerBytes = 64 * 1024;
constexpr const char* kDummyGameType = "7d5f2b90c1e84a6fb3d9e07a2c61b458";

// A static inside the function exists from its first use, so the service can be registered before
// other globals are ready.
JsonRequest::EmbeddedService& Embedded() {
    static JsonRequest::EmbeddedService start;
    return start;
}

// Also guards the index into scoresInFlight_, so board numbers are checked before it is touched.
bool IsBoard(int gameLevel) { return gameLevel == 0 || gameLevel == 1; }

// The settings check admits plain http on loopback only, so an http address that passes it must be
// loopback. An https address gives false wherever it points.
bool IsLoopbackUrl(const std::string& url) {
    return url.rfind("http://", 0) == 0 && RankingSettings::IsAllowedServiceUrl(url);
}

// The nickname answer carries the player's secret: the log shows everything else.
std::string Loggable(JsonRequest::E_RequestType type, const std::string& body) {
    if (type != JsonRequest::E_RequestType::CreateNickName) return body;
    auto doc = nlohmann::json::parse(body, nullptr, false);
    // Text that cannot be parsed might still contain the secret, so only its size is logged.
    if (doc.is_discarded() || !doc.is_object())
        return "(" + std::to_string(body.size()) + " bytes, not JSON)";
    if (doc.contains("secret")) doc["secret"] = "(hidden)";
    // The replace handler keeps dump from throwing on invalid UTF-8.
    return doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

// Has to be called before Awake, which is when the stored function is used to start the service.
void JsonRequest::SetEmbeddedService(EmbeddedService start) { Embedded() = std::move(start); }

void JsonRequest::Awake() {
    Singleton::Awake();
    settings_ = RankingSettings::Load();
    url_devApps = settings_.developerUrl;
    ResolveServiceAddress();
}

void JsonRequest::Start() { EnsureIdentity(); }

// Tries the sources in a fixed order: disabled settings give no service, a configured address is
// used or refused, and only with none configured is the embedded service started. A refused
// address does not fall back to the embedded one. In each failing case url_realApps stays empty.
void JsonRequest::ResolveServiceAddress() {
    url_realApps.clear();
    embedded_ = false;
    if (!settings_.enabled) return;
    if (!settings_.url.empty()) {
        if (RankingSettings::IsAllowedServiceUrl(settings_.url))
            url_realApps = settings_.url;
        else
            Debug::LogError("Ranking service address refused (https, or http on loopback only): " +
                            settings_.url);
        return;
    }
    if (!Embedded()) {
        Debug::LogError("No ranking service: no address is set and none runs in the game");
        return;
    }
    // The database lies beside the preferences file, so "save/prefs" leads to
    // "save/ranking.sqlite3". Without a preferences path SQLite's in-memory database is used, and
    // its scores end with the service.
    std::string prefs = platform::PlayerPrefs::filePath();
    std::string file = prefs.empty()
                           ? ":memory:"
                           : (std::filesystem::path(prefs).parent_path() / "ranking.sqlite3").string();
    url_realApps = Embedded()(file, settings_.topCount);
    embedded_ = !url_realApps.empty();
    if (!embedded_) Debug::LogError("The game's ranking service did not start");
}

bool JsonRequest::Reachable() const {
    if (!available()) return false;
    // A service on this machine needs no network, so the device's internet state is not asked.
    if (embedded_ || IsLoopbackUrl(url_realApps)) return true;
    return platform::Device::IsInternetReachable();
}

std::string JsonRequest::GetUrlCreateNickName() const {
    return url_realApps + "/nickname/generate/" + url_gameType;
}
std::string JsonRequest::GetUrlNewScore() const {
    return url_realApps + "/ranking/simple/myscore/" + url_gameType;
}
std::string JsonRequest::GetUrlRankingList_N_MyRank() const {
    return url_realApps + "/ranking/simple/top/list/" + url_gameType;
}

nlohmann::ordered_json JsonRequest::CreateNickNameBody(const std::string& countryCode) {
    return {{"nationCode", countryCode}};
}

nlohmann::ordered_json JsonRequest::NewScoreBody(const std::string& name, const std::string& nationCode,
                                                 double newScore, int gameLevel) {
    return {
        {"nickName", name}, {"nationCode", nationCode}, {"gameLevel", gameLevel}, {"gameScore", newScore}};
}

nlohmann::ordered_json JsonRequest::RankingListBody(const std::string& name, const std::string& nationCode,
                                                    int gameLevel) {
    return {{"nickName", name}, {"nationCode", nationCode}, {"gameLevel", gameLevel}};
}

void JsonRequest::CreateNickName() { CreateNickName("US"); }

void JsonRequest::CreateNickName(const std::string& countryCode) {
    if (!available()) return;
    // Set before the routine starts, so EnsureIdentity does not request a second nickname; ResJson
    // and ResFailed clear it.
    creatingNickName_ = true;
    StartRoutine(corWebRequest(GetUrlCreateNickName(), CreateNickNameBody(countryCode),
                               E_RequestType::CreateNickName, {}));
}

void JsonRequest::EnsureIdentity() {
    DataManager* data = DataManager::Instance();
    MainGameManager* mgm = MainGameManager::Instance();
    if (!available() || !data || creatingNickName_) return;
    // The secret is required as well as the completed flag, because score uploads are authorised
    // with it. An identity stored without one is requested anew.
    if (data->GetCreateUserInfoComplete() && !data->GetRankingSecret().empty()) {
        if (mgm && !mgm->m_UserInfo) mgm->ResUserInfoNNextFlow();
        return;
    }
    if (!Reachable()) return;
    // With a look-up address the country comes first and corGetIP then calls CreateNickName;
    // otherwise the device's region is used, or US if that is empty.
    if (!settings_.geoUrl.empty()) return GetIP();
    std::string region = platform::Device::systemRegion();
    CreateNickName(region.empty() ? "US" : region);
}

void JsonRequest::RequestNewScore(double newScore, int gameLevel) {
    DataManager* data = DataManager::Instance();
    // Written as a negation so that NaN is refused along with zero and negative scores.
    if (!IsBoard(gameLevel) || !data || !(newScore > 0)) return;
    // Capped before the cast, since converting a larger double to int is undefined. 12.7 becomes
    // 12 and 3000000000 becomes 2147483647.
    int score = static_cast<int>(std::min(newScore, 2147483647.0));
    // Kept until the service has it: an offline best, or one made before the nickname exists.
    if (score > data->GetPendingScore(gameLevel)) data->SetPendingScore(gameLevel, score);
    SendPendingScore(gameLevel);
}

// Sends only when nickname and service are there and no score for this board is under way. In the
// other cases the score simply stays pending for a later call.
void JsonRequest::SendPendingScore(int gameLevel) {
    DataManager* data = DataManager::Instance();
    MainGameManager* mgm = MainGameManager::Instance();
    if (!IsBoard(gameLevel) || !data || !mgm || !mgm->m_UserInfo || scoresInFlight_[gameLevel] > 0 ||
        !Reachable())
        return;
    int pending = data->GetPendingScore(gameLevel);
    if (pending > 0)
        RequestNewScore(mgm->m_UserInfo->nickName, mgm->m_UserInfo->nationCode, pending, gameLevel);
}

void JsonRequest::RequestNewScore(const std::string& name, const std::string& nationCode, double newScore,
                                  int gameLevel) {
    if (!available() || !IsBoard(gameLevel)) return;
    // Raised before the routine starts, so corRankingList, which checks the count right after
    // sending, already sees the upload.
    ++scoresInFlight_[gameLevel];
    Tag tag;
    tag.board = gameLevel;
    tag.score = newScore;
    StartRoutine(corWebRequest(GetUrlNewScore(), NewScoreBody(name, nationCode, newScore, gameLevel),
                               E_RequestType::RankingNewScore, tag));
}

void JsonRequest::RequestRankingList_N_MyRanking(int gamelevel) {
    MainGameUIManager* ui = MainGameUIManager::Instance();
    if (!IsBoard(gamelevel) || !ui) return;
    // The tag remembers the panel current at the time of the call, so the popup has to be shown
    // before its list is requested. The sequence number tells this request from later ones.
    Tag tag{ui->m_CurUI, gamelevel, ++sequence_};
    if (!available()) return ResFailed(E_RequestType::RankingList_MyRank, tag);
    auto key = std::make_pair(tag.popup, gamelevel);
    // A repeat while the same board is on its way adds nothing: that answer will do.
    if (listInFlight_[key]) return;
    listInFlight_[key] = true;
    newestList_[key] = tag.sequence;
    StartRoutine(corRankingList(tag));
}

Routine JsonRequest::corRankingList(Tag tag) {
    // The board's own best goes first, so that the list shows it.
    SendPendingScore(tag.board);
    // A failed upload lowers the count too, so the board is fetched even then. If nothing was
    // sent, the count is already 0 and there is no wait.
    co_await platform::WaitUntil([this, board = tag.board] { return scoresInFlight_[board] == 0; });
    MainGameManager* mgm = MainGameManager::Instance();
    // Without a nickname the board is still shown, with no own row.
    CreateNickNameInfo me = mgm && mgm->m_UserInfo ? *mgm->m_UserInfo : CreateNickNameInfo{"", "US"};
    co_await corWebRequest(GetUrlRankingList_N_MyRank(),
                           RankingListBody(me.nickName, me.nationCode, tag.board),
                           E_RequestType::RankingList_MyRank, tag);
}

// Parameters are taken by value because the routine outlives the call that started it. Scores go
// by PUT, the other types by POST.
Routine JsonRequest::corWebRequest(std::string url, nlohmann::ordered_json jsonData, E_RequestType e_Type,
                                   Tag tag) {
    std::string body = jsonData.dump(2);
    Debug::Log("URL :" + url);
    Debug::Log("Post : " + body);
    WebRequest request(url, e_Type == E_RequestType::RankingNewScore ? "PUT" : "POST");
    request.SetUploadData(body, kContentType);
    if (e_Type == E_RequestType::RankingNewScore) {
        DataManager* data = DataManager::Instance();
        // Read when the request is built, so it is the secret stored at that moment; without one
        // the upload goes out with no Authorization header.
        std::string secret = data ? data->GetRankingSecret() : std::string();
        if (!secret.empty()) request.SetRequestHeader("Authorization", "Bearer " + secret);
    }
    request.SetTimeout(settings_.timeoutSeconds);
    request.SetStallSeconds(settings_.timeoutSeconds);
    request.SetMaxResponseBytes(kMaxAnswerBytes);
    ++inFlight_;
    co_await request.Send();
    --inFlight_;
    // Both marks are cleared before the answer is handled. ResJson may call SendPendingScore for a
    // newer score, which would be skipped if this upload still counted as under way.
    if (e_Type == E_RequestType::RankingNewScore) --scoresInFlight_[tag.board];
    if (e_Type == E_RequestType::RankingList_MyRank) listInFlight_[{tag.popup, tag.board}] = false;
    // Success means only that an answer arrived; its status code is judged in ResJson.
    if (request.result() == WebRequest::Result::Success) {
        Debug::Log("<Post>" + Loggable(e_Type, request.downloadText()) + "</Post>");
        ResJson(e_Type, request.responseCode(), request.downloadText(), tag);
        Debug::Log("PostEnd");
    } else {
        Debug::LogError(request.error());
        ResFailed(e_Type, tag);
    }
    Debug::Log("PostEnd");
}

void JsonRequest::ResJson(E_RequestType eType, long status, const std::string& jsonTxt, Tag tag) {
    // Anything outside 200 to 299, such as 404, takes the same path as a lost connection.
    if (status < 200 || status > 299) {
        Debug::LogError("Ranking service answered " + std::to_string(status));
        return ResFailed(eType, tag);
    }
    switch (eType) {
        case E_RequestType::RankingList_MyRank: {
            auto list = RankingAnswers::ParseScoreList(jsonTxt, settings_.topCount);
            if (!list) {
                Debug::LogError("Ranking list answer cannot be read");
                return ResFailed(eType, tag);
            }
            MainGameUIManager* ui = MainGameUIManager::Instance();
            // The player may have closed the popup, switched boards or asked again while waiting.
            // A list that no longer matches popup, board and newest request is dropped.
            if (ui && ui->IsRankingShown(tag.popup, tag.board) &&
                newestList_[{tag.popup, tag.board}] == tag.sequence) {
                if (tag.popup == E_UI::LobbyRanking) ui->SetRanking_Lobby(*list);
                if (tag.popup == E_UI::ResultRanking) ui->SetRanking_Result(*list);
            }
            Debug::Log("Success");
            break;
        }
        case E_RequestType::CreateNickName: {
            creatingNickName_ = false;
            auto created = RankingAnswers::ParseCreatedNickName(jsonTxt);
            if (!created) {
                Debug::LogError("Nickname answer cannot be read");
                return ResFailed(eType, tag);
            }
            if (DataManager* data = DataManager::Instance()) {
                data->SetUserInfo(created->info);
                data->SetRankingSecret(created->secret);
                // Marked complete after name and secret are stored, since EnsureIdentity relies on
                // both.
                data->SetCreateUserInfoComplete();
            }
            if (MainGameManager* mgm = MainGameManager::Instance()) mgm->ResUserInfoNNextFlow();
            // Scores made before the nickname existed go out now, after the manager's step,
            // because SendPendingScore sends nothing while m_UserInfo is empty.
            SendPendingScore(0);
            SendPendingScore(1);
            break;
        }
        case E_RequestType::RankingNewScore: {
            // The service keeps the higher score: a pending one up to what was sent is delivered.
            DataManager* data = DataManager::Instance();
            if (!data) break;
            // A better score may have been stored during the upload. With 200 sent and 200 pending
            // the entry is cleared; with 260 pending it is kept and sent in turn.
            if (data->GetPendingScore(tag.board) <= tag.score)
                data->SetPendingScore(tag.board, 0);
            else
                SendPendingScore(tag.board);
            break;
        }
        default: break;
    }
}

void JsonRequest::ResFailed(E_RequestType eType, Tag tag) {
    if (eType == E_RequestType::CreateNickName) {
        // No identity is kept: the next start or the next "connected" tries again.
        creatingNickName_ = false;
        // The game flow goes on without a nickname.
        if (MainGameManager* mgm = MainGameManager::Instance()) mgm->ResUserInfoNNextFlow();
        return;
    }
    // A failed score needs no action, as it is still stored as pending.
    if (eType != E_RequestType::RankingList_MyRank) return;
    MainGameUIManager* ui = MainGameUIManager::Instance();
    // As with a good answer, the notice appears only if the popup, board and request are still the
    // current ones.
    if (ui && ui->IsRankingShown(tag.popup, tag.board) && newestList_[{tag.popup, tag.board}] == tag.sequence)
        ui->SetRankingNetworkError(tag.popup);
}

void JsonRequest::GetIP() {
    if (settings_.geoUrl.empty()) return;
    // The look-up counts as part of creating the nickname, so EnsureIdentity stays idle during it.
    creatingNickName_ = true;
    StartRoutine(corGetIP());
}

Routine JsonRequest::corGetIP() {
    WebRequest request = WebRequest::Get(settings_.geoUrl);
    request.SetRequestHeader("Content-Type", kContentType);
    request.SetTimeout(settings_.timeoutSeconds);
    request.SetMaxResponseBytes(kMaxAnswerBytes);
    co_await request.Send();
    // Cleared here so that a failed look-up can be tried again; on success CreateNickName sets it
    // once more before this routine ends.
    creatingNickName_ = false;
    if (request.result() != WebRequest::Result::Success || request.responseCode() < 200 ||
        request.responseCode() > 299) {
        Debug::LogError(request.error().empty()
                            ? "Country look-up answered " + std::to_string(request.responseCode())
                            : request.error());
        if (MainGameManager* mgm = MainGameManager::Instance()) mgm->ResUserInfoNNextFlow();
        co_return;
    }
    Debug::Log("<Get>" + request.downloadText() + "</Get>");
    std::string region = platform::Device::systemRegion();
    // An answer without a readable country code falls back to the device's region and then to US.
    CreateNickName(
        RankingAnswers::ParseCountryCode(request.downloadText()).value_or(region.empty() ? "US" : region));
}

Routine JsonRequest::corWebGet(std::string getUrl) {
    ++developerInFlight_;
    Debug::Log("URL :" + getUrl);
    WebRequest request = WebRequest::Get(getUrl);
    request.SetRequestHeader("Content-Type", kContentType);
    request.SetTimeout(settings_.timeoutSeconds);
    request.SetMaxResponseBytes(kMaxAnswerBytes);
    co_await request.Send();
    if (request.result() != WebRequest::Result::Success)
        Debug::LogError(request.error());
    else
        Debug::Log("<Get>" + request.downloadText() + "</Get>");
    Debug::Log("PostEnd");
    --developerInFlight_;
}

// Resetting a board or filling it with made-up rows must not reach a public service, so only a
// plain http loopback address is accepted.
bool JsonRequest::DeveloperServiceAvailable() const {
    if (IsLoopbackUrl(url_devApps)) return true;
    Debug::LogWarning("Developer ranking operations go only to a developer service on loopback; refused: " +
                      (url_devApps.empty() ? std::string("(none set)") : url_devApps));
    return false;
}

void JsonRequest::RequestAddServerRankingDummy() {
    if (!DeveloperServiceAvailable()) return;
    // The rows go under kDummyGameType, not under the game type used for the player's scores.
    StartRoutine(corWebGet(url_devApps + "/ranking/simple/dummy/" + kDummyGameType +
                           "?gameLevel=0&rowCount=100&minScore=60&maxScore=300&round=2"));
}

void JsonRequest::RequestServerRankingClear(int gamelevel) {
    if (!IsBoard(gamelevel) || !DeveloperServiceAvailable()) return;
    StartRoutine(corWebGet(url_devApps + "/ranking/simple/reset/" + url_gameType +
                           "?gameLevel=" + std::to_string(gamelevel)));
}

// Name and secret come from the caller, so the player's stored identity and pending scores play no
// part and are not changed.
void JsonRequest::RequestDeveloperScore(const CreateNickNameInfo& who, const std::string& secret, int score,
                                        int gameLevel) {
    if (!IsBoard(gameLevel) || secret.empty() || !DeveloperServiceAvailable()) return;
    StartRoutine(corDeveloperScore(url_devApps + "/ranking/simple/myscore/" + url_gameType,
                                   NewScoreBody(who.nickName, who.nationCode, score, gameLevel).dump(2),
                                   secret));
}

Routine JsonRequest::corDeveloperScore(std::string url, std::string body, std::string secret) {
    ++developerInFlight_;
    Debug::Log("URL :" + url);
    Debug::Log("Post : " + body);
    WebRequest request(url, "PUT");
    request.SetUploadData(body, kContentType);
    // The secret travels only in this header; the address and body logged above do not contain it.
    request.SetRequestHeader("Authorization", "Bearer " + secret);
    request.SetTimeout(settings_.timeoutSeconds);
    request.SetMaxResponseBytes(kMaxAnswerBytes);
    co_await request.Send();
    if (request.result() != WebRequest::Result::Success)
        Debug::LogError(request.error());
    else if (request.responseCode() < 200 || request.responseCode() > 299)
        Debug::LogError("Developer ranking service answered " + std::to_string(request.responseCode()));
    else
        Debug::Log("<Post>" + request.downloadText() + "</Post>");
    --developerInFlight_;
}
