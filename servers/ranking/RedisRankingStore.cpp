#include "servers/ranking/RedisRankingStore.h"

#include <hiredis/hiredis.h>

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace ranking {

namespace {

// Adds or raises the score; a changed score gets the next achievement number and its nation.
constexpr const char* kSubmitScript =
    "if redis.call('ZADD', KEYS[1], 'GT', 'CH', ARGV[1], ARGV[2]) == 1 then"
    " redis.call('HSET', KEYS[2], ARGV[2], redis.call('INCR', KEYS[3]))"
    " redis.call('HSET', KEYS[4], ARGV[2], ARGV[3]) end return 1";

std::string Tag(const std::string& game, int board) { return "{" + game + ":" + std::to_string(board) + "}"; }
std::string BoardKey(const std::string& game, int board) { return "jb:board:" + Tag(game, board); }
std::string SeqKey(const std::string& game, int board) { return "jb:seq:" + Tag(game, board); }
std::string CounterKey(const std::string& game, int board) { return "jb:counter:" + Tag(game, board); }
std::string NationKey(const std::string& game, int board) { return "jb:nation:" + Tag(game, board); }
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

RedisRankingStore::RedisRankingStore(std::string host, int port) : host_(std::move(host)), port_(port) {}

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
    Reply r{
        c->Run({"EVAL", kSubmitScript, "4", BoardKey(game, board), SeqKey(game, board),
                CounterKey(game, board), NationKey(game, board), ScoreText(score), nickName, nationCode})};
    StoreStatus s = r.ok() ? StoreStatus::Ok : StoreStatus::Unavailable;
    Release(std::move(c));
    return s;
}

StoreStatus RedisRankingStore::SubmitScores(const std::string& game, int board,
                                            const std::vector<BoardRow>& rows) {
    auto c = Acquire();
    if (!c) return StoreStatus::Unavailable;
    // Pipelined: every command is sent before the first answer is read.
    std::vector<std::string> keys = {BoardKey(game, board), SeqKey(game, board), CounterKey(game, board),
                                     NationKey(game, board)};
    for (const BoardRow& r : rows)
        c->Append({"EVAL", kSubmitScript, "4", keys[0], keys[1], keys[2], keys[3], ScoreText(r.score),
                   r.nickName, r.nationCode});
    StoreStatus s = StoreStatus::Ok;
    for (size_t i = 0; i < rows.size(); ++i) {
        Reply r{c->Next()};
        if (!r.ok()) s = StoreStatus::Unavailable;
        if (!r.r) break;
    }
    Release(std::move(c));
    return s;
}

StoreStatus RedisRankingStore::Top(const std::string& game, int board, int count,
                                   std::vector<BoardRow>* rows) {
    rows->clear();
    if (count <= 0) return StoreStatus::Ok;
    auto c = Acquire();
    if (!c) return StoreStatus::Unavailable;
    std::string key = BoardKey(game, board);
    struct Entry {
        std::string nick;
        double score;
        long long seq = 0;
        std::string nation;
    };
    std::vector<Entry> entries;
    StoreStatus s = StoreStatus::Unavailable;
    Reply top{c->Run({"ZREVRANGE", key, "0", std::to_string(count - 1), "WITHSCORES"})};
    if (top.ok() && top.r->type == REDIS_REPLY_ARRAY) {
        for (size_t i = 0; i + 1 < top.r->elements; i += 2)
            entries.push_back({std::string(top.r->element[i]->str, top.r->element[i]->len),
                               ParseDouble(top.r->element[i + 1]->str, top.r->element[i + 1]->len),
                               0,
                               {}});
        s = StoreStatus::Ok;
    }
    // Members tied with the last row may rank before it by achievement: take the whole tie.
    if (s == StoreStatus::Ok && static_cast<int>(entries.size()) == count) {
        double last = entries.back().score;
        std::string bound = ScoreText(last);
        Reply tie{c->Run({"ZRANGEBYSCORE", key, bound, bound})};
        if (tie.ok() && tie.r->type == REDIS_REPLY_ARRAY) {
            std::erase_if(entries, [&](const Entry& e) { return e.score == last; });
            for (size_t i = 0; i < tie.r->elements; ++i)
                entries.push_back({std::string(tie.r->element[i]->str, tie.r->element[i]->len), last, 0, {}});
        } else {
            s = StoreStatus::Unavailable;
        }
    }
    for (const char* hash : {"seq", "nation"}) {
        if (s != StoreStatus::Ok || entries.empty()) break;
        std::vector<std::string> args = {"HMGET",
                                         hash[0] == 's' ? SeqKey(game, board) : NationKey(game, board)};
        for (const auto& e : entries) args.push_back(e.nick);
        Reply r{c->Run(args)};
        if (!r.ok() || r.r->type != REDIS_REPLY_ARRAY || r.r->elements != entries.size()) {
            s = StoreStatus::Unavailable;
            break;
        }
        for (size_t i = 0; i < entries.size(); ++i) {
            const redisReply* v = r.r->element[i];
            if (v->type != REDIS_REPLY_STRING) continue;
            if (hash[0] == 's')
                std::from_chars(v->str, v->str + v->len, entries[i].seq);
            else
                entries[i].nation.assign(v->str, v->len);
        }
    }
    Release(std::move(c));
    if (s != StoreStatus::Ok) return s;
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.score != b.score ? a.score > b.score : a.seq < b.seq;
    });
    if (static_cast<int>(entries.size()) > count) entries.resize(count);
    for (auto& e : entries) rows->push_back({std::move(e.nick), std::move(e.nation), e.score, 0});
    AssignRanks(*rows);
    return StoreStatus::Ok;
}

StoreStatus RedisRankingStore::RankOf(const std::string& game, int board, const std::string& nickName,
                                      int64_t* rank) {
    auto c = Acquire();
    if (!c) return StoreStatus::Unavailable;
    std::string key = BoardKey(game, board);
    StoreStatus s = StoreStatus::Unavailable;
    Reply score{c->Run({"ZSCORE", key, nickName})};
    if (score.ok() && score.r->type == REDIS_REPLY_NIL) {
        *rank = 0;
        s = StoreStatus::Ok;
    } else if (score.ok() && score.r->type == REDIS_REPLY_STRING) {
        Reply better{c->Run({"ZCOUNT", key, "(" + std::string(score.r->str, score.r->len), "+inf"})};
        if (better.ok() && better.r->type == REDIS_REPLY_INTEGER) {
            *rank = 1 + better.r->integer;
            s = StoreStatus::Ok;
        }
    }
    Release(std::move(c));
    return s;
}

StoreStatus RedisRankingStore::ResetBoard(const std::string& game, int board) {
    auto c = Acquire();
    if (!c) return StoreStatus::Unavailable;
    Reply r{c->Run({"DEL", BoardKey(game, board), SeqKey(game, board), CounterKey(game, board),
                    NationKey(game, board)})};
    StoreStatus s = r.ok() ? StoreStatus::Ok : StoreStatus::Unavailable;
    Release(std::move(c));
    return s;
}

}  // namespace ranking
