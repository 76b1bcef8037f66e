/*
 * Serves score boards over HTTP as JSON, two boards for each game identifier. Start opens the
 * store, builds the limiter and only then listens, since Handle uses both without a check. Handle
 * takes a request through the rate limit, the route, the method and the body checks, in that
 * order, and passes a Call to one handler, which works on store_ and answers through that Call.
 * Handlers can run on several worker threads at once, so the cached lists in tops_ and the
 * generator in names_ each have a mutex of their own.
 */
#include "servers/ranking/RankingService.h"

#include <httplib.h>
#include <sys/random.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>

#include "platform/crypto/Digest.h"
#include "servers/common/LoopbackServer.h"
#include "servers/ranking/RankingStore.h"
#include "servers/ranking/RateLimiter.h"

using nlohmann::json;

namespace ranking {

namespace {

// Below 2^53, so every whole score up to the limit is exact in a double.
constexpr double kMaxScore = 1e15;
constexpr size_t kMaxNickBytes = 64;

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool IsGameId(const std::string& s) {
    // Capital hex digits are refused. As a slash is no hex digit, Handle's use of this on the rest
    // of the path also refuses anything after the identifier.
    return s.size() == 32 && s.find_first_not_of("0123456789abcdef") == std::string::npos;
}

bool IsNationCode(const json& v) {
    if (!v.is_string()) return false;
    const auto& s = v.get_ref<const std::string&>();
    return s.size() == 2 && std::isupper(static_cast<unsigned char>(s[0])) &&
           std::isupper(static_cast<unsigned char>(s[1]));
}

bool IsNickName(const json& v) {
    if (!v.is_string()) return false;
    const auto& s = v.get_ref<const std::string&>();
    if (s.empty() || s.size() > kMaxNickBytes) return false;
    // The unsigned type matters: as signed chars, the bytes from 0x80 up in UTF-8 names would be
    // negative and fall under 0x20. The limit above counts bytes, so names in such letters may
    // have fewer characters.
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

// Random bytes from the kernel's generator, as hex.
std::string RandomHex(size_t bytes) {
    platform::Bytes buf(bytes);
    size_t got = 0;
    while (got < bytes) {
        // getrandom may give fewer bytes than asked, so the loop goes on from where it stopped. A
        // throw from here ends in Handle as a 500.
        ssize_t n = getrandom(buf.data() + got, bytes - got, 0);
        if (n <= 0) throw std::runtime_error("no random bytes");
        got += static_cast<size_t>(n);
    }
    return platform::Digest::Hex(buf);
}

std::string SecretHash(const std::string& secret) {
    return platform::Digest::Hex(platform::Digest::Sha256(secret));
}

// Constant time, so that how long a refusal takes tells nothing about the stored hash.
bool SameText(const std::string& a, const std::string& b) {
    unsigned char diff = a.size() == b.size() ? 0 : 1;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

}  // namespace

bool IsLoopbackHost(const std::string& host) {
    return host == "localhost" || host == "::1" || host == "[::1]" || host.rfind("127.", 0) == 0;
}

// One request on its way through a handler.
struct RankingService::Call {
    const httplib::Request& req;
    httplib::Response& res;
    std::string game;
    json body;

    void Answer(int status, json answer) {
        res.status = status;
        // With replace, bytes that are not valid UTF-8 become the replacement character; the
        // default handler would throw instead.
        res.set_content(answer.dump(-1, ' ', false, json::error_handler_t::replace), "application/json");
    }
    void Fail(int status, const std::string& message) {
        Answer(status, {{"result", "error"}, {"error", status}, {"message", message}});
    }
    void Unavailable(int retryAfter) {
        res.set_header("Retry-After", std::to_string(retryAfter));
        Fail(503, "the store is unavailable");
    }
};

// The serialised top rows of each board at the store's top version they were read at: lists are
// asked for far more often than their rows change.
struct RankingService::Tops {
    struct Board {
        uint64_t version = 0;
        // Shared, so a request can go on using the text after the lock is released, even if the
        // entry is replaced or the map cleared meanwhile.
        std::shared_ptr<const std::string> text;
    };
    std::mutex mutex;
    std::map<std::pair<std::string, int>, Board> boards;
};

struct RankingService::Names {
    std::mutex mutex;
    std::mt19937_64 random;
};

RankingService::RankingService(Options options)
    : options_(std::move(options)), tops_(std::make_unique<Tops>()), names_(std::make_unique<Names>()) {
    // Reads options_ and not the parameter, which was moved from. The same seed gives the same run
    // of nicknames.
    names_->random.seed(options_.nickNameSeed ? *options_.nickNameSeed : std::random_device{}());
}

std::string RankingService::NewNickName() {
    static const char* const kWords[] = {"Jelly", "Pudding", "Gummy", "Mochi", "Jam",   "Syrup",
                                         "Berry", "Candy",   "Cocoa", "Honey", "Melon", "Peach",
                                         "Plum",  "Lemon",   "Mint",  "Soda"};
    std::lock_guard lock(names_->mutex);
    // Both ends are included: 16 words times 99000 numbers give 1,584,000 possible names, such as
    // Mochi4821.
    std::uniform_int_distribution<int> word(0, static_cast<int>(std::size(kWords)) - 1), number(1000, 99999);
    std::string name = kWords[word(names_->random)];
    return name + std::to_string(number(names_->random));
}

RankingService::~RankingService() { Stop(); }

platform::Result<int> RankingService::Start() {
    if (options_.developer && !IsLoopbackHost(options_.host))
        return platform::Failure{"the developer routes need a loopback address, not " + options_.host};
    auto store = OpenRankingStore(options_.store);
    if (!store) return platform::Failure{store.error()};
    store_ = std::move(store).value();
    limiter_ = std::make_unique<RateLimiter>(options_.rateBurst, options_.ratePerSecond);
    server_ = std::make_unique<servers::LoopbackServer>();
    httplib::Server& http = server_->http();
    http.set_payload_max_length(options_.maxBodyBytes);
    // Clients that keep their connection save a handshake per request; an idle one gives its
    // worker back after a second.
    http.set_keep_alive_max_count(100);
    http.set_keep_alive_timeout(1);
    http.set_tcp_nodelay(true);
    // A count of 0 or less becomes 1; a negative one cast to size_t would be huge.
    const size_t workers = static_cast<size_t>(std::max(1, options_.workers));
    http.new_task_queue = [workers] { return new httplib::ThreadPool(workers); };
    auto handle = [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res); };
    // Every path and method comes to Handle, which tells 404 from 405.
    http.Get(".*", handle);
    http.Post(".*", handle);
    http.Put(".*", handle);
    http.Delete(".*", handle);
    http.Patch(".*", handle);
    http.Options(".*", handle);
    // Answers the server makes before a handler runs (a body over the limit) still speak JSON.
    http.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        // The server also runs this for error statuses set by Fail, whose body must stay.
        if (!res.body.empty()) return;
        const char* message = res.status == 413 ? "the body is too large" : "the request is not valid HTTP";
        json answer = {{"result", "error"}, {"error", res.status}, {"message", message}};
        res.set_content(answer.dump(), "application/json");
    });
    if (server_->Listen(options_.host, options_.port) < 0)
        return platform::Failure{"cannot listen on " + options_.host + ":" + std::to_string(options_.port)};
    return server_->port();
}

void RankingService::Stop() {
    if (server_) server_->Stop();
}

std::string RankingService::url() const {
    // A colon marks an IPv6 address, which needs brackets in a URL: ::1 becomes [::1], or its
    // colons would run into the port's.
    bool v6 = options_.host.find(':') != std::string::npos;
    int port = server_ ? server_->port() : -1;
    return "http://" + (v6 ? "[" + options_.host + "]" : options_.host) + ":" + std::to_string(port);
}

void RankingService::Handle(const httplib::Request& req, httplib::Response& res) {
    Call call{req, res, {}, {}};
    int retryAfter = 0;
    // Comes before routing, so requests for unknown paths use up the allowance as well.
    if (!limiter_->Take(req.remote_addr, &retryAfter)) {
        res.set_header("Retry-After", std::to_string(retryAfter));
        return call.Fail(429, "too many requests");
    }
    struct Route {
        const char* prefix;
        const char* method;
        bool developerOnly;
        void (RankingService::*handler)(Call&);
    };
    static const Route kRoutes[] = {
        {"/nickname/generate/", "POST", false, &RankingService::CreateNickName},
        {"/ranking/simple/myscore/", "PUT", false, &RankingService::NewScore},
        {"/ranking/simple/top/list/", "POST", false, &RankingService::TopList},
        {"/ranking/simple/dummy/", "GET", true, &RankingService::DummyFill},
        {"/ranking/simple/reset/", "GET", true, &RankingService::ResetBoard},
    };
    if (req.path == "/geo") {
        // HEAD is let through because httplib passes HEAD requests to the Get handlers.
        if (req.method != "GET" && req.method != "HEAD") {
            res.set_header("Allow", "GET");
            return call.Fail(405, "method not allowed");
        }
        return call.Answer(200, {{"countryCode", options_.geoCountry}});
    }
    const Route* route = nullptr;
    for (const Route& r : kRoutes) {
        std::string_view path = req.path;
        // A developer route that is switched off is passed over like an unknown path, so it
        // answers 404 and not 405. None of the prefixes begins another, so at most one route
        // matches though the loop runs on.
        if (path.rfind(r.prefix, 0) == 0 && (!r.developerOnly || options_.developer) &&
            IsGameId(std::string(path.substr(std::strlen(r.prefix))))) {
            route = &r;
            call.game = std::string(path.substr(std::strlen(r.prefix)));
        }
    }
    if (!route) return call.Fail(404, "no such route");
    if (req.method != route->method) {
        res.set_header("Allow", route->method);
        return call.Fail(405, "method not allowed");
    }
    if (std::string(route->method) != "GET") {
        std::string type = req.get_header_value("Content-Type");
        // Turns "Application/JSON ; charset=utf-8" into "application/json": cut at the semicolon,
        // lower the case, then trim both ends. For a blank header the searches give npos: the
        // first erase empties the text, and npos + 1 wraps to 0 for the second.
        type = Lower(type.substr(0, type.find(';')));
        type.erase(0, type.find_first_not_of(" \t"));
        type.erase(type.find_last_not_of(" \t") + 1);
        if (type != "application/json") return call.Fail(415, "the body must be application/json");
        call.body = json::parse(req.body, nullptr, false);
        if (call.body.is_discarded() || !call.body.is_object())
            return call.Fail(400, "the body is not a JSON object");
    }
    try {
        (this->*route->handler)(call);
    } catch (const std::exception&) {
        call.Fail(500, "internal error");
    }
}

// Only the hash of the secret goes to the store; the secret itself is in this one answer, and no
// route gives it again.
void RankingService::CreateNickName(Call& call) {
    const json& nation = call.body.contains("nationCode") ? call.body["nationCode"] : json();
    if (!IsNationCode(nation)) return call.Fail(400, "nationCode must be two capital letters");
    std::string secret = RandomHex(32);
    std::string hash = SecretHash(secret);
    for (int attempt = 0; attempt < 50; ++attempt) {
        std::string nick = NewNickName();
        switch (store_->AddPlayer(call.game, nick, nation.get<std::string>(), hash)) {
            case StoreStatus::Ok:
                return call.Answer(
                    200,
                    {{"result", "success"}, {"nickName", nick}, {"nationCode", nation}, {"secret", secret}});
            case StoreStatus::Taken: continue;
            case StoreStatus::Unavailable: return call.Unavailable(options_.retryAfterSeconds);
            // Leaves only the switch, so the loop draws another name as it does after Taken; 50
            // fruitless draws end in the 500 below.
            case StoreStatus::NotFound: break;
        }
    }
    call.Fail(500, "no free nickname");
}

namespace {
// The board number, or -1 when the field is missing or not 0 or 1.
int BoardOf(const json& v) {
    // 1.0 is held as a float and "1" as text, so both give -1.
    if (!v.is_number_integer()) return -1;
    auto b = v.get<int64_t>();
    return b == 0 || b == 1 ? static_cast<int>(b) : -1;
}
const json& Field(const json& body, const char* name) {
    // A static null lets the caller keep a reference when the field is missing. A missing field
    // and an explicit null look the same to it.
    static const json none;
    auto it = body.find(name);
    return it == body.end() ? none : *it;
}
}  // namespace

void RankingService::NewScore(Call& call) {
    const json& nick = Field(call.body, "nickName");
    const json& nation = Field(call.body, "nationCode");
    const json& score = Field(call.body, "gameScore");
    int board = BoardOf(Field(call.body, "gameLevel"));
    if (!IsNickName(nick)) return call.Fail(400, "nickName must be a short text");
    if (!IsNationCode(nation)) return call.Fail(400, "nationCode must be two capital letters");
    if (board < 0) return call.Fail(400, "gameLevel must be 0 or 1");
    // Anything that is not a number becomes -1 and fails the range check below.
    double value = score.is_number() ? score.get<double>() : -1;
    if (!std::isfinite(value) || value < 0 || value > kMaxScore)
        return call.Fail(400, "gameScore is out of range");
    const std::string& name = nick.get_ref<const std::string&>();
    if (!options_.compat) {
        std::string auth = call.req.get_header_value("Authorization");
        const std::string bearer = "Bearer ";
        std::string given = auth.rfind(bearer, 0) == 0 ? auth.substr(bearer.size()) : std::string();
        std::string stored;
        switch (store_->PlayerSecret(call.game, name, &stored)) {
            case StoreStatus::Unavailable: return call.Unavailable(options_.retryAfterSeconds);
            case StoreStatus::Ok:
                // A match leaves the switch and goes on to SubmitScore. A wrong secret falls
                // through to the same 401 as an unknown nickname, so the answer does not tell the
                // two apart.
                if (!given.empty() && SameText(SecretHash(given), stored)) break;
                [[fallthrough]];
            default: return call.Fail(401, "the nickname's secret is missing or wrong");
        }
    }
    if (store_->SubmitScore(call.game, board, name, nation.get<std::string>(), value) != StoreStatus::Ok)
        return call.Unavailable(options_.retryAfterSeconds);
    call.Answer(200, {{"result", "success"}});
}

void RankingService::TopList(Call& call) {
    const json& nick = Field(call.body, "nickName");
    int board = BoardOf(Field(call.body, "gameLevel"));
    if (!nick.is_null() && !nick.is_string()) return call.Fail(400, "nickName must be a text");
    if (board < 0) return call.Fail(400, "gameLevel must be 0 or 1");
    int64_t mine = 0;
    uint64_t version = 0;
    // Gives the rank and the board's version in one call. An absent or unfit nickname is asked for
    // as empty text instead of being refused, so the list still comes.
    if (store_->RankOf(call.game, board, IsNickName(nick) ? nick.get<std::string>() : "", &mine, &version) !=
        StoreStatus::Ok)
        return call.Unavailable(options_.retryAfterSeconds);
    auto key = std::make_pair(call.game, board);
    std::shared_ptr<const std::string> list;
    {
        std::lock_guard lock(tops_->mutex);
        auto it = tops_->boards.find(key);
        if (it != tops_->boards.end() && it->second.version == version) list = it->second.text;
    }
    // The lock is not held while the store is read, so two requests may build the same list at
    // once; the one stored later stays.
    if (!list) {
        BoardTop top;
        if (store_->Top(call.game, board, options_.topCount, &top) != StoreStatus::Ok)
            return call.Unavailable(options_.retryAfterSeconds);
        json rows = json::array();
        for (const BoardRow& r : top.rows)
            rows.push_back({{"gameRank", std::min<int64_t>(r.rank, std::numeric_limits<int32_t>::max())},
                            {"nickName", r.nickName},
                            {"gameLevel", board},
                            {"gameScore", r.score},
                            {"nationCode", r.nationCode}});
        list = std::make_shared<const std::string>(rows.dump(-1, ' ', false, json::error_handler_t::replace));
        std::lock_guard lock(tops_->mutex);
        // Game identifiers come from clients: a flood of new ones must not grow this without end.
        if (tops_->boards.size() >= 1000) tops_->boards.clear();
        // Kept under the version Top read at, not the one from RankOf. If RankOf saw 7 and a score
        // came in before Top read 8, the entry says 8 and the next request at 8 can use it.
        tops_->boards[key] = {top.version, list};
    }
    call.res.status = 200;
    call.res.set_content("{\"result\":\"success\",\"rankingList\":" + *list + ",\"myRanking\":" +
                             std::to_string(std::min<int64_t>(mine, std::numeric_limits<int32_t>::max())) +
                             "}",
                         "application/json");
}

namespace {
// A whole number from the query, or `fallback` when it is absent; nullopt when it is not one.
std::optional<int64_t> QueryNumber(const httplib::Request& req, const char* name, int64_t fallback) {
    if (!req.has_param(name)) return fallback;
    std::string v = req.get_param_value(name);
    // Twelve digits at most keep stoll far from overflow. As only digits pass, a minus sign is
    // refused, and a negative result can come only from the fallback.
    if (v.empty() || v.size() > 12 || v.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::stoll(v);
}
}  // namespace

void RankingService::DummyFill(Call& call) {
    auto board = QueryNumber(call.req, "gameLevel", 0), rows = QueryNumber(call.req, "rowCount", 100),
         low = QueryNumber(call.req, "minScore", 0), high = QueryNumber(call.req, "maxScore", 1000),
         digits = QueryNumber(call.req, "round", 0);
    // Each value is tested before it is dereferenced. *board needs no lower bound, as neither
    // QueryNumber's digits nor the fallback 0 can give less.
    if (!board || *board > 1 || !rows || *rows > 100000 || !low || !high || *low > *high || !digits ||
        *digits > 6)
        return call.Fail(400, "gameLevel 0 or 1, rowCount up to 100000, minScore <= maxScore, round up to 6");
    std::mt19937_64 random{std::random_device{}()};
    std::uniform_real_distribution<double> pick(static_cast<double>(*low), static_cast<double>(*high));
    // A round of 2 gives scale 100: 12.3456 becomes 1234.56, then 1235, then 12.35.
    double scale = std::pow(10.0, static_cast<double>(*digits));
    std::vector<BoardRow> dummies;
    for (int64_t i = 0; i < *rows; ++i) {
        // Four bytes make eight hex digits. A name already taken is not drawn again, and its score
        // is submitted all the same.
        std::string nick = "Dummy" + RandomHex(4);
        // Dummies get no secret: nobody can post as them.
        if (store_->AddPlayer(call.game, nick, "US", "-") == StoreStatus::Unavailable)
            return call.Unavailable(options_.retryAfterSeconds);
        dummies.push_back({nick, "US", std::round(pick(random) * scale) / scale, 0});
    }
    // All scores go in one call after the players were added. When this or an AddPlayer fails,
    // players added before are not taken back here.
    if (store_->SubmitScores(call.game, static_cast<int>(*board), dummies) != StoreStatus::Ok)
        return call.Unavailable(options_.retryAfterSeconds);
    call.Answer(200, {{"result", "success"}, {"added", *rows}});
}

void RankingService::ResetBoard(Call& call) {
    // The fallback -1 makes the board required here: a reset without gameLevel gets a 400, while
    // DummyFill would fill board 0.
    auto board = QueryNumber(call.req, "gameLevel", -1);
    if (!board || *board < 0 || *board > 1) return call.Fail(400, "gameLevel must be 0 or 1");
    if (store_->ResetBoard(call.game, static_cast<int>(*board)) != StoreStatus::Ok)
        return call.Unavailable(options_.retryAfterSeconds);
    call.Answer(200, {{"result", "success"}});
}

}  // namespace ranking
