/*
 * Takes log entries over HTTP, keeps them in memory and lists them again. Store checks the token,
 * has ReadEntries reduce the body, waits out the configured delay, appends to entries_ and reports
 * the request to onRequest; List returns entries_ as JSON. mutex_ guards entries_ and stopping_
 * and keeps the onRequest calls apart. Stop wakes delayed answers before it stops the server.
 */
#include "servers/log_collector/LogCollector.h"

#include <httplib.h>

namespace log_collector {
namespace {

const char* const kFields[] = {"projectName", "projectVersion", "logLevel", "body", "callstack"};

// Constant time, so that how long a refusal takes does not tell how much of the token matched.
bool SameSecret(const std::string& given, const std::string& expected) {
    unsigned char diff = given.size() == expected.size() ? 0 : 1;
    // Runs over the whole expected text whatever was given. For "abc" against "abcd", diff starts
    // at 1 and the missing byte is taken as 0, so the result stays false.
    for (size_t i = 0; i < expected.size(); ++i)
        diff |= static_cast<unsigned char>(expected[i] ^ (i < given.size() ? given[i] : 0));
    return diff == 0;
}

// The entries of a store body, each reduced to the known text fields; null when malformed.
nlohmann::json ReadEntries(const std::string& body) {
    // Parsing without exceptions gives a discarded value for bad JSON, which is no array either.
    // An empty array is valid and comes back as an empty array, not null.
    nlohmann::json doc = nlohmann::json::parse(body, nullptr, false);
    if (!doc.is_array()) return nullptr;
    nlohmann::json out = nlohmann::json::array();
    for (const auto& e : doc) {
        if (!e.is_object()) return nullptr;
        nlohmann::json entry = nlohmann::json::object();
        for (const char* f : kFields) {
            auto it = e.find(f);
            if (it != e.end() && !it->is_string()) return nullptr;
            // A missing field becomes empty text, so readers of an entry can take all five fields
            // without a check.
            entry[f] = it == e.end() ? std::string() : it->get<std::string>();
        }
        out.push_back(std::move(entry));
    }
    return out;
}

}  // namespace

LogCollector::LogCollector(Options options) : options_(std::move(options)) {}

LogCollector::~LogCollector() { Stop(); }

int LogCollector::Start() {
    http_.http().set_payload_max_length(options_.maxBodyBytes);
    http_.http().Post("/v2/store",
                      [this](const httplib::Request& req, httplib::Response& res) { Store(req, res); });
    http_.http().Get("/v2/entries",
                     [this](const httplib::Request& req, httplib::Response& res) { List(req, res); });
    return http_.Listen(options_.host, options_.port);
}

void LogCollector::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stopped_.notify_all();
    http_.Stop();
}

std::string LogCollector::storeUrl() const {
    return "http://" + options_.host + ":" + std::to_string(http_.port()) + "/v2/store";
}

bool LogCollector::Authorized(const httplib::Request& req) const {
    return options_.token.empty() || SameSecret(req.get_header_value("Token"), options_.token);
}

void LogCollector::Store(const httplib::Request& req, httplib::Response& res) {
    nlohmann::json record = {{"accept", req.get_header_value("accept")},
                             {"contentType", req.get_header_value("Content-Type")},
                             {"tokenAccepted", Authorized(req)},
                             {"raw", req.body},
                             {"entries", nlohmann::json::array()}};
    // Stands unless the token is accepted; the body of a refused request is not parsed.
    int status = 401;
    if (record["tokenAccepted"].get<bool>()) {
        nlohmann::json entries = ReadEntries(req.body);
        status = entries.is_null() ? 400 : 200;
        if (status == 200) record["entries"] = std::move(entries);
    }
    record["status"] = status;
    {
        std::unique_lock lock(mutex_);
        // wait_for releases the mutex, so several late answers can wait side by side. Stop ends
        // the wait early, and the entries are still stored.
        stopped_.wait_for(lock, options_.delay, [this] { return stopping_; });
        for (const auto& e : record["entries"]) entries_.push_back(e);
        // Called with mutex_ held, so the callback must not call Stop, which locks it again.
        if (options_.onRequest) options_.onRequest(record);
    }
    res.status = status;
    nlohmann::json answer = status == 200 ? nlohmann::json{{"stored", record["entries"].size()}}
                            : status == 401
                                ? nlohmann::json{{"error", "missing or wrong Token header"}}
                                : nlohmann::json{{"error", "the body is not a JSON array of entries"}};
    res.set_content(answer.dump(), "application/json");
}

void LogCollector::List(const httplib::Request& req, httplib::Response& res) {
    if (!Authorized(req)) {
        res.status = 401;
        return;
    }
    std::lock_guard lock(mutex_);
    res.set_content(entries_.dump(), "application/json");
}

}  // namespace log_collector
