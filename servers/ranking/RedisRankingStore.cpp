#include "servers/ranking/RedisRankingStore.h"

#include <hiredis/hiredis.h>
#include <sched.h>

#include <algorithm>
#include <charconv>
#include <condition_variable>
#include <cstdio>
#include <deque>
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
};

// The server has lost the script (restarted or flushed) and wants it loaded again.
bool NoScript(const redisReply* r) {
    return r && r->type == REDIS_REPLY_ERROR && std::string_view(r->str, r->len).starts_with("NOSCRIPT");
}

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

// Every thread's commands share one connection. What the callers queue while the connection waits
// for answers goes out in one write, and its answers come back in one read: Redis then spends its
// time on the commands rather than on a system call for each. A lone caller talks to Redis itself,
// as over a connection of its own.
class RedisRankingStore::Pipeline {
public:
    Pipeline(std::string host, int port) : host_(std::move(host)), port_(port) {}
    ~Pipeline() {
        if (c_) redisFree(c_);
    }

    // The answers in order; from where the connection failed on, null. A caller that finds the
    // connection free carries every queued batch itself; the others wait for one to carry theirs.
    std::vector<redisReply*> Run(std::vector<Command> commands) {
        Batch batch{std::move(commands), {}, false};
        std::unique_lock lock(mutex_);
        queue_.push_back(&batch);
        while (!batch.done) {
            if (busy_) {
                done_.wait(lock);
                continue;
            }
            busy_ = true;
            std::vector<Batch*> batches(queue_.begin(), queue_.end());
            queue_.clear();
            lock.unlock();
            Exchange(batches);
            lock.lock();
            busy_ = false;
            for (Batch* b : batches) b->done = true;
            done_.notify_all();
        }
        return std::move(batch.replies);
    }

private:
    struct Batch {
        std::vector<Command> commands;
        std::vector<redisReply*> replies;
        bool done;
    };

    void Exchange(const std::vector<Batch*>& batches) {
        if (c_ && c_->err) {
            redisFree(c_);
            c_ = nullptr;
        }
        if (!c_) Connect();
        for (Batch* b : batches)
            for (const Command& command : b->commands) {
                Argv a(command);
                if (c_) redisAppendCommandArgv(c_, a.count(), a.argv.data(), a.lens.data());
            }
        for (Batch* b : batches)
            for (size_t i = 0; i < b->commands.size(); ++i) {
                void* reply = nullptr;
                if (c_ && !c_->err && redisGetReply(c_, &reply) != REDIS_OK) reply = nullptr;
                b->replies.push_back(static_cast<redisReply*>(reply));
            }
    }

    void Connect() {
        timeval timeout{2, 0};
        c_ = redisConnectWithTimeout(host_.c_str(), port_, timeout);
        if (c_ && c_->err) {
            redisFree(c_);
            c_ = nullptr;
        }
        if (c_) redisSetTimeout(c_, timeout);
    }

    std::string host_;
    int port_;
    redisContext* c_ = nullptr;  // only the caller that carries the batches touches it
    std::mutex mutex_;
    std::condition_variable done_;
    std::deque<Batch*> queue_;
    bool busy_ = false;
};

// One connection for each core this process may run on, up to four: a connection carries one batch
// at a time, and more of them than cores only makes the batches smaller, which costs Redis more per
// command.
RedisRankingStore::RedisRankingStore(std::string host, int port) : scriptShas_(kScriptCount) {
    cpu_set_t cpus;
    int cores = sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? CPU_COUNT(&cpus) : 1;
    pipelines_.resize(std::clamp(cores, 1, 4));
    for (auto& p : pipelines_) p = std::make_unique<Pipeline>(host, port);
}

RedisRankingStore::~RedisRankingStore() = default;

// Round the connections, so that while one waits for its answers the others carry new batches.
RedisRankingStore::Pipeline& RedisRankingStore::Next() {
    return *pipelines_[next_.fetch_add(1, std::memory_order_relaxed) % pipelines_.size()];
}

redisReply* RedisRankingStore::Run(Command command) {
    std::vector<Command> one;
    one.push_back(std::move(command));
    return Next().Run(std::move(one))[0];
}

std::string RedisRankingStore::ScriptSha(int script) {
    {
        std::lock_guard lock(mutex_);
        if (!scriptShas_[script].empty()) return scriptShas_[script];
    }
    Reply r{Run({"SCRIPT", "LOAD", kScripts[script]})};
    if (!r.ok() || r.r->type != REDIS_REPLY_STRING) return {};
    std::lock_guard lock(mutex_);
    return scriptShas_[script] = Text(r.r);
}

// By digest, so that a call sends and hashes only its arguments; the script text goes once a server.
std::vector<redisReply*> RedisRankingStore::Eval(int script, const std::vector<Command>& calls) {
    std::string sha = ScriptSha(script);
    if (sha.empty()) return std::vector<redisReply*>(calls.size(), nullptr);
    auto commands = [&](const std::vector<size_t>& which) {
        std::vector<Command> out;
        for (size_t i : which) {
            out.push_back({"EVALSHA", sha});
            out.back().insert(out.back().end(), calls[i].begin(), calls[i].end());
        }
        return out;
    };
    std::vector<size_t> all(calls.size());
    for (size_t i = 0; i < all.size(); ++i) all[i] = i;
    Pipeline& pipeline = Next();
    std::vector<redisReply*> replies = pipeline.Run(commands(all));
    // A server that has lost the script (restarted or flushed) is given it again, and the calls it
    // refused are sent once more.
    std::vector<size_t> lost;
    for (size_t i = 0; i < replies.size(); ++i)
        if (NoScript(replies[i])) lost.push_back(i);
    if (lost.empty()) return replies;
    std::vector<Command> again = commands(lost);
    again.insert(again.begin(), {"SCRIPT", "LOAD", kScripts[script]});
    std::vector<redisReply*> retried = pipeline.Run(std::move(again));
    if (retried[0]) freeReplyObject(retried[0]);
    for (size_t k = 0; k < lost.size(); ++k) {
        freeReplyObject(replies[lost[k]]);
        replies[lost[k]] = retried[k + 1];
    }
    return replies;
}

StoreStatus RedisRankingStore::AddPlayer(const std::string& game, const std::string& nickName,
                                         const std::string& nationCode, const std::string& secretHash) {
    std::string key = PlayerKey(game, nickName);
    Reply created{Run({"HSETNX", key, "secret", secretHash})};
    if (!created.ok() || created.r->type != REDIS_REPLY_INTEGER) return StoreStatus::Unavailable;
    if (created.r->integer != 1) return StoreStatus::Taken;
    Reply nation{Run({"HSET", key, "nation", nationCode})};
    return nation.ok() ? StoreStatus::Ok : StoreStatus::Unavailable;
}

StoreStatus RedisRankingStore::PlayerSecret(const std::string& game, const std::string& nickName,
                                            std::string* secretHash) {
    Reply r{Run({"HGET", PlayerKey(game, nickName), "secret"})};
    if (r.ok() && r.r->type == REDIS_REPLY_NIL) return StoreStatus::NotFound;
    if (!r.ok() || r.r->type != REDIS_REPLY_STRING) return StoreStatus::Unavailable;
    secretHash->assign(r.r->str, r.r->len);
    return StoreStatus::Ok;
}

StoreStatus RedisRankingStore::SubmitScore(const std::string& game, int board, const std::string& nickName,
                                           const std::string& nationCode, double score) {
    return SubmitScores(game, board, {{nickName, nationCode, score, 0}});
}

StoreStatus RedisRankingStore::SubmitScores(const std::string& game, int board,
                                            const std::vector<BoardRow>& rows) {
    std::vector<Command> calls;
    for (const BoardRow& r : rows)
        calls.push_back({"6", BoardKey(game, board), SeqKey(game, board), CounterKey(game, board),
                         NationKey(game, board), FloorKey(game, board), VersionKey(game, board),
                         ScoreText(r.score), r.nickName, r.nationCode});
    StoreStatus s = StoreStatus::Ok;
    for (redisReply* reply : Eval(kSubmit, calls))
        if (!Reply{reply}.ok()) s = StoreStatus::Unavailable;
    return s;
}

StoreStatus RedisRankingStore::Top(const std::string& game, int board, int count, BoardTop* top) {
    top->rows.clear();
    if (count <= 0) return StoreStatus::Ok;
    Reply r{Eval(kTop, {{"5", BoardKey(game, board), SeqKey(game, board), NationKey(game, board),
                         FloorKey(game, board), VersionKey(game, board), std::to_string(count)}})[0]};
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
    Reply r{Eval(kRank, {{"2", BoardKey(game, board), VersionKey(game, board), nickName}})[0]};
    if (!r.ok() || r.r->type != REDIS_REPLY_ARRAY || r.r->elements != 2 ||
        r.r->element[0]->type != REDIS_REPLY_INTEGER)
        return StoreStatus::Unavailable;
    *rank = r.r->element[0]->integer;
    *topVersion = Version(r.r->element[1]);
    return StoreStatus::Ok;
}

StoreStatus RedisRankingStore::ResetBoard(const std::string& game, int board) {
    Reply r{Eval(kReset, {{"6", BoardKey(game, board), SeqKey(game, board), CounterKey(game, board),
                           NationKey(game, board), FloorKey(game, board), VersionKey(game, board)}})[0]};
    return r.ok() ? StoreStatus::Ok : StoreStatus::Unavailable;
}

}  // namespace ranking
