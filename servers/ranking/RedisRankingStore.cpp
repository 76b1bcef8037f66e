#include "servers/ranking/RedisRankingStore.h"

#include <hiredis/hiredis.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string_view>
#include <utility>

namespace ranking {

namespace {

// Each board has a top version (never deleted, so that it never repeats) and, by list length,
// the lowest score of the tops read since it last changed ("-1" for a top shorter than its
// length). A score that reaches one of them changes the version; without any, no top was read at
// this version.

// Adds or raises the score; a changed score gets the next achievement number and its nation.
constexpr const char* kSubmitScript =
    "if redis.call('ZADD', KEYS[1], 'GT', 'CH', ARGV[1], ARGV[2]) == 1 then"
    " redis.call('HSET', KEYS[2], ARGV[2], redis.call('INCR', KEYS[3]))"
    " redis.call('HSET', KEYS[4], ARGV[2], ARGV[3])"
    " local floors = redis.call('HVALS', KEYS[5]) local reached = false"
    " for _, f in ipairs(floors) do if tonumber(ARGV[1]) >= tonumber(f) then reached = true end end"
    " if reached then redis.call('INCR', KEYS[6]) redis.call('DEL', KEYS[5]) end end return 1";

// The best ARGV[1] rows and the whole tie at the cut, in one step: {version, names, scores, achievement
// numbers, nations}.
constexpr const char* kTopScript =
    "local n = tonumber(ARGV[1]) local top = redis.call('ZREVRANGE', KEYS[1], 0, n - 1, 'WITHSCORES')"
    " local names, scores = {}, {} local floor = '-1'"
    " if #top == 2 * n then floor = top[2 * n] end"
    " for i = 1, #top, 2 do if top[i + 1] ~= floor then names[#names + 1] = top[i] scores[#scores + 1] = "
    "top[i + 1] end end"
    " if floor ~= '-1' then for _, m in ipairs(redis.call('ZRANGEBYSCORE', KEYS[1], floor, floor)) do"
    " names[#names + 1] = m scores[#scores + 1] = floor end end"
    // In parts: a tie at the cut may hold more names than one call can unpack.
    " local function get(key) local out = {} for i = 1, #names, 1000 do"
    " for _, v in ipairs(redis.call('HMGET', key, unpack(names, i, math.min(i + 999, #names)))) do"
    " out[#out + 1] = v end end return out end"
    " local seqs, nations = get(KEYS[2]), get(KEYS[3])"
    " redis.call('HSET', KEYS[4], ARGV[1], floor)"
    " return {redis.call('GET', KEYS[5]) or '0', names, scores, seqs, nations}";

// {rank or 0, version}.
constexpr const char* kRankScript =
    "local s = redis.call('ZSCORE', KEYS[1], ARGV[1]) local v = redis.call('GET', KEYS[2]) or '0'"
    " if not s then return {0, v} end"
    " return {redis.call('ZCOUNT', KEYS[1], '(' .. s, '+inf') + 1, v}";

constexpr const char* kResetScript =
    "redis.call('DEL', KEYS[1], KEYS[2], KEYS[3], KEYS[4], KEYS[5]) redis.call('INCR', KEYS[6]) return 1";

enum ScriptId { kSubmit, kTop, kRank, kReset, kScriptCount };
constexpr const char* kScripts[kScriptCount] = {kSubmitScript, kTopScript, kRankScript, kResetScript};

std::string Tag(const std::string& game, int board) { return "{" + game + ":" + std::to_string(board) + "}"; }
std::string BoardKey(const std::string& game, int board) { return "jb:board:" + Tag(game, board); }
std::string SeqKey(const std::string& game, int board) { return "jb:seq:" + Tag(game, board); }
std::string CounterKey(const std::string& game, int board) { return "jb:counter:" + Tag(game, board); }
std::string NationKey(const std::string& game, int board) { return "jb:nation:" + Tag(game, board); }
std::string FloorKey(const std::string& game, int board) { return "jb:floor:" + Tag(game, board); }
std::string VersionKey(const std::string& game, int board) { return "jb:version:" + Tag(game, board); }

std::string Text(const redisReply* r) { return r && r->str ? std::string(r->str, r->len) : std::string(); }

uint64_t Version(const redisReply* r) {
    uint64_t v = 0;
    if (r && r->type == REDIS_REPLY_STRING) std::from_chars(r->str, r->str + r->len, v);
    return v;
}
std::string PlayerKey(const std::string& game, const std::string& nick) {
    return "jb:player:{" + game + "}:" + nick;
}

// Redis reads scores back as text; 17 significant digits survive the round trip of a double.
std::string ScoreText(double score) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", score);
    return buf;
}

double ParseDouble(const char* s, size_t n) {
    double v = 0;
    std::from_chars(s, s + n, v);
    return v;
}

struct Reply {
    redisReply* r = nullptr;
    ~Reply() {
        if (r) freeReplyObject(r);
    }
    bool ok() const { return r && r->type != REDIS_REPLY_ERROR; }
    // The server has lost the script (restarted or flushed) and wants it loaded again.
    bool noScript() const {
        return r && r->type == REDIS_REPLY_ERROR && std::string_view(r->str, r->len).starts_with("NOSCRIPT");
    }
};

}  // namespace

// A command's arguments as hiredis takes them: pointers and lengths, binary-safe.
struct Argv {
    explicit Argv(const std::vector<std::string>& args) {
        for (const auto& a : args) {
            argv.push_back(a.data());
            lens.push_back(a.size());
        }
    }
    int count() const { return static_cast<int>(argv.size()); }
    std::vector<const char*> argv;
    std::vector<size_t> lens;
};

class RedisRankingStore::Connection {
public:
    explicit Connection(redisContext* c) : c_(c) {}
    ~Connection() { redisFree(c_); }
    bool broken() const { return c_->err != 0; }

    redisReply* Run(const std::vector<std::string>& args) {
        Argv a(args);
        return static_cast<redisReply*>(redisCommandArgv(c_, a.count(), a.argv.data(), a.lens.data()));
    }
    void Append(const std::vector<std::string>& args) {
        Argv a(args);
        redisAppendCommandArgv(c_, a.count(), a.argv.data(), a.lens.data());
    }
    // The next answer of the pipeline; null when the connection failed.
    redisReply* Next() {
        void* reply = nullptr;
        if (redisGetReply(c_, &reply) != REDIS_OK) return nullptr;
        return static_cast<redisReply*>(reply);
    }

private:
    redisContext* c_;
};

RedisRankingStore::RedisRankingStore(std::string host, int port)
    : host_(std::move(host)), port_(port), scriptShas_(kScriptCount) {}

std::string RedisRankingStore::ScriptSha(Connection& c, int script, bool reload) {
    {
        std::lock_guard lock(mutex_);
        if (!reload && !scriptShas_[script].empty()) return scriptShas_[script];
    }
    Reply r{c.Run({"SCRIPT", "LOAD", kScripts[script]})};
    if (!r.ok() || r.r->type != REDIS_REPLY_STRING) return {};
    std::lock_guard lock(mutex_);
    return scriptShas_[script] = Text(r.r);
}

// By digest, so that a call sends and hashes only its arguments; the script text goes once a server.
redisReply* RedisRankingStore::Eval(Connection& c, int script, std::vector<std::string> keysAndArgs) {
    keysAndArgs.insert(keysAndArgs.begin(), {"EVALSHA", ScriptSha(c, script, false)});
    if (keysAndArgs[1].empty()) return nullptr;
    Reply r{c.Run(keysAndArgs)};
    if (r.noScript()) {
        keysAndArgs[1] = ScriptSha(c, script, true);
        if (keysAndArgs[1].empty()) return nullptr;
        return c.Run(keysAndArgs);
    }
    return std::exchange(r.r, nullptr);
}

RedisRankingStore::~RedisRankingStore() = default;

std::unique_ptr<RedisRankingStore::Connection> RedisRankingStore::Acquire() {
    {
        std::lock_guard lock(mutex_);
        if (!idle_.empty()) {
            auto c = std::move(idle_.back());
            idle_.pop_back();
            return c;
        }
    }
    timeval timeout{2, 0};
    redisContext* c = redisConnectWithTimeout(host_.c_str(), port_, timeout);
    if (!c) return nullptr;
    if (c->err) {
        redisFree(c);
        return nullptr;
    }
    redisSetTimeout(c, timeout);
    return std::make_unique<Connection>(c);
}

void RedisRankingStore::Release(std::unique_ptr<Connection> c) {
    if (!c || c->broken()) return;
    std::lock_guard lock(mutex_);
    idle_.push_back(std::move(c));
}

StoreStatus RedisRankingStore::AddPlayer(const std::string& game, const std::string& nickName,
                                         const std::string& nationCode, const std::string& secretHash) {
    auto c = Acquire();
    if (!c) return StoreStatus::Unavailable;
    std::string key = PlayerKey(game, nickName);
    Reply created{c->Run({"HSETNX", key, "secret", secretHash})};
    StoreStatus s = StoreStatus::Unavailable;
    if (created.ok() && created.r->type == REDIS_REPLY_INTEGER) {
        s = StoreStatus::Taken;
        if (created.r->integer == 1) {
            Reply nation{c->Run({"HSET", key, "nation", nationCode})};
            s = nation.ok() ? StoreStatus::Ok : StoreStatus::Unavailable;
        }
    }
    Release(std::move(c));
    return s;
}

StoreStatus RedisRankingStore::PlayerSecret(const std::string& game, const std::string& nickName,
                                            std::string* secretHash) {
    auto c = Acquire();
    if (!c) return StoreStatus::Unavailable;
    Reply r{c->Run({"HGET", PlayerKey(game, nickName), "secret"})};
    StoreStatus s = StoreStatus::Unavailable;
    if (r.ok() && r.r->type == REDIS_REPLY_NIL) s = StoreStatus::NotFound;
    if (r.ok() && r.r->type == REDIS_REPLY_STRING) {
        secretHash->assign(r.r->str, r.r->len);
        s = StoreStatus::Ok;
    }
    Release(std::move(c));
    return s;
}

StoreStatus RedisRankingStore::SubmitScore(const std::string& game, int board, const std::string& nickName,
                                           const std::string& nationCode, double score) {
    auto c = Acquire();
    if (!c) return StoreStatus::Unavailable;
    Reply r{Eval(
        *c, kSubmit,
        {"6", BoardKey(game, board), SeqKey(game, board), CounterKey(game, board), NationKey(game, board),
         FloorKey(game, board), VersionKey(game, board), ScoreText(score), nickName, nationCode})};
    StoreStatus s = r.ok() ? StoreStatus::Ok : StoreStatus::Unavailable;
    Release(std::move(c));
    return s;
}

StoreStatus RedisRankingStore::SubmitScores(const std::string& game, int board,
                                            const std::vector<BoardRow>& rows) {
    auto c = Acquire();
    if (!c) return StoreStatus::Unavailable;
    // Pipelined: every command is sent before the first answer is read.
    std::vector<std::string> keys = {BoardKey(game, board),  SeqKey(game, board),   CounterKey(game, board),
                                     NationKey(game, board), FloorKey(game, board), VersionKey(game, board)};
    StoreStatus s = StoreStatus::Ok;
    std::vector<const BoardRow*> pending;
    for (const BoardRow& r : rows) pending.push_back(&r);
    // A second pass only when the server lost the script during the first; a score sent twice is kept once.
    for (int pass = 0; pass < 2 && !pending.empty() && s == StoreStatus::Ok; ++pass) {
        std::string sha = ScriptSha(*c, kSubmit, pass > 0);
        if (sha.empty()) {
            s = StoreStatus::Unavailable;
            break;
        }
        for (const BoardRow* r : pending)
            c->Append({"EVALSHA", sha, "6", keys[0], keys[1], keys[2], keys[3], keys[4], keys[5],
                       ScoreText(r->score), r->nickName, r->nationCode});
        std::vector<const BoardRow*> lost;
        for (const BoardRow* row : pending) {
            Reply r{c->Next()};
            if (r.noScript()) {
                lost.push_back(row);
                continue;
            }
            if (!r.ok()) s = StoreStatus::Unavailable;
            if (!r.r) break;
        }
        pending = std::move(lost);
    }
    if (!pending.empty()) s = StoreStatus::Unavailable;
    Release(std::move(c));
    return s;
}

StoreStatus RedisRankingStore::Top(const std::string& game, int board, int count, BoardTop* top) {
    top->rows.clear();
    if (count <= 0) return StoreStatus::Ok;
    auto c = Acquire();
    if (!c) return StoreStatus::Unavailable;
    Reply r{Eval(*c, kTop,
                 {"5", BoardKey(game, board), SeqKey(game, board), NationKey(game, board),
                  FloorKey(game, board), VersionKey(game, board), std::to_string(count)})};
    Release(std::move(c));
    if (!r.ok() || r.r->type != REDIS_REPLY_ARRAY || r.r->elements != 5) return StoreStatus::Unavailable;
    const redisReply *names = r.r->element[1], *scores = r.r->element[2], *seqs = r.r->element[3],
                     *nations = r.r->element[4];
    size_t n = names->elements;
    if (scores->elements != n || seqs->elements != n || nations->elements != n)
        return StoreStatus::Unavailable;
    struct Entry {
        BoardRow row;
        long long seq = 0;
    };
    std::vector<Entry> entries;
    for (size_t i = 0; i < n; ++i) {
        Entry e{{Text(names->element[i]), Text(nations->element[i]), 0, 0}, 0};
        e.row.score = ParseDouble(scores->element[i]->str, scores->element[i]->len);
        if (seqs->element[i]->type == REDIS_REPLY_STRING)
            std::from_chars(seqs->element[i]->str, seqs->element[i]->str + seqs->element[i]->len, e.seq);
        entries.push_back(std::move(e));
    }
    // Ties rank by achievement: the earlier one first.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.row.score != b.row.score ? a.row.score > b.row.score : a.seq < b.seq;
    });
    if (static_cast<int>(entries.size()) > count) entries.resize(count);
    for (auto& e : entries) top->rows.push_back(std::move(e.row));
    AssignRanks(top->rows);
    top->version = Version(r.r->element[0]);
    return StoreStatus::Ok;
}

StoreStatus RedisRankingStore::RankOf(const std::string& game, int board, const std::string& nickName,
                                      int64_t* rank, uint64_t* topVersion) {
    auto c = Acquire();
    if (!c) return StoreStatus::Unavailable;
    Reply r{Eval(*c, kRank, {"2", BoardKey(game, board), VersionKey(game, board), nickName})};
    Release(std::move(c));
    if (!r.ok() || r.r->type != REDIS_REPLY_ARRAY || r.r->elements != 2 ||
        r.r->element[0]->type != REDIS_REPLY_INTEGER)
        return StoreStatus::Unavailable;
    *rank = r.r->element[0]->integer;
    *topVersion = Version(r.r->element[1]);
    return StoreStatus::Ok;
}

StoreStatus RedisRankingStore::ResetBoard(const std::string& game, int board) {
    auto c = Acquire();
    if (!c) return StoreStatus::Unavailable;
    Reply r{Eval(*c, kReset,
                 {"6", BoardKey(game, board), SeqKey(game, board), CounterKey(game, board),
                  NationKey(game, board), FloorKey(game, board), VersionKey(game, board)})};
    StoreStatus s = r.ok() ? StoreStatus::Ok : StoreStatus::Unavailable;
    Release(std::move(c));
    return s;
}

}  // namespace ranking
