#include "servers/ranking/SqliteRankingStore.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>

using platform::SqlStatement;

namespace ranking {

namespace {
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS players (game TEXT NOT NULL, nick TEXT NOT NULL, nation TEXT NOT NULL,"
    " secret_hash TEXT NOT NULL, PRIMARY KEY (game, nick)) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS scores (game TEXT NOT NULL, board INTEGER NOT NULL, nick TEXT NOT NULL,"
    " nation TEXT NOT NULL, score REAL NOT NULL, seq INTEGER NOT NULL, PRIMARY KEY (game, board, nick));"
    "CREATE INDEX IF NOT EXISTS scores_order ON scores (game, board, score DESC, seq);"
    "CREATE TABLE IF NOT EXISTS bands (game TEXT NOT NULL, board INTEGER NOT NULL, level INTEGER NOT NULL,"
    " band INTEGER NOT NULL, n INTEGER NOT NULL, PRIMARY KEY (game, board, level, band)) WITHOUT ROWID";

// A rank counts the better scores through `bands`: how many scores fall in each band of the score
// line, at kLevels widths of 64, 64^2, ... 64^8 (scores stay below 2^50). The better scores are
// those of the player's own finest band above its score, then at each level the sibling bands
// above the player's in the same parent band: at most 63 counts a level, whatever the board's size.
constexpr int kLevels = 8;
constexpr int kFanBits = 6;
constexpr int kSchemaVersion = 1;

double BandWidth(int level) { return std::ldexp(1.0, kFanBits * (level + 1)); }

int64_t BandOf(double score, int level) { return static_cast<int64_t>(std::floor(score / BandWidth(level))); }

// The band of a score column in SQL, computed as BandOf does (scores are never negative).
std::string BandSql(const std::string& column, int level) {
    char width[40];
    std::snprintf(width, sizeof width, "%.1f", BandWidth(level));
    return "CAST(" + column + " / " + width + " AS INTEGER)";
}

// Triggers keep the counts with every write to scores, whichever statement makes it.
std::string BandTriggers() {
    auto add = [](const std::string& row, int level, const std::string& when) {
        return "INSERT INTO bands SELECT " + row + ".game, " + row + ".board, " + std::to_string(level) +
               ", " + BandSql(row + ".score", level) + ", 1 WHERE " + when +
               " ON CONFLICT DO UPDATE SET n = n + 1;";
    };
    auto remove = [](const std::string& row, int level, const std::string& when) {
        return "UPDATE bands SET n = n - 1 WHERE game = " + row + ".game AND board = " + row +
               ".board AND level = " + std::to_string(level) +
               " AND band = " + BandSql(row + ".score", level) + " AND " + when + ";";
    };
    std::string inserted, updated, deleted;
    for (int level = 0; level < kLevels; ++level) {
        std::string moved = BandSql("old.score", level) + " != " + BandSql("new.score", level);
        inserted += add("new", level, "1");
        updated += remove("old", level, moved) + add("new", level, moved);
        deleted += remove("old", level, "1");
    }
    return "CREATE TRIGGER IF NOT EXISTS scores_bands_insert AFTER INSERT ON scores BEGIN " + inserted +
           " END;"
           "CREATE TRIGGER IF NOT EXISTS scores_bands_update AFTER UPDATE OF score ON scores BEGIN " +
           updated +
           " END;"
           "CREATE TRIGGER IF NOT EXISTS scores_bands_delete AFTER DELETE ON scores BEGIN " +
           deleted + " END;";
}

// Files from before the counts get them from their scores, once.
std::string BandsFromScores() {
    std::string sql = "DELETE FROM bands;";
    for (int level = 0; level < kLevels; ++level)
        sql += "INSERT INTO bands SELECT game, board, " + std::to_string(level) + ", " +
               BandSql("score", level) + " AS b, count(*) FROM scores GROUP BY game, board, b;";
    return sql;
}

// 1 + the scores above ?3 in its finest band (up to ?4), + at each level the sibling bands above.
std::string RankSql() {
    std::string sql =
        "SELECT 1 + (SELECT count(*) FROM scores WHERE game = ?1 AND board = ?2 AND score > ?3 AND score < "
        "?4)";
    for (int level = 0; level < kLevels; ++level) {
        int lo = 5 + 2 * level;
        sql += " + (SELECT coalesce(sum(n), 0) FROM bands WHERE game = ?1 AND board = ?2 AND level = " +
               std::to_string(level) + " AND band > ?" + std::to_string(lo) + " AND band <= ?" +
               std::to_string(lo + 1) + ")";
    }
    return sql;
}

// Resets a statement however the caller leaves.
struct Use {
    SqlStatement& s;
    ~Use() { s.Reset(); }
};
}  // namespace

struct SqliteRankingStore::Statements {
    SqlStatement addPlayer, secret, upsert, top, score, rank, reset, resetBands, maxSeq, dataVersion;
};

SqliteRankingStore::SqliteRankingStore(std::string path)
    : path_(std::move(path)), checkpointer_([this] { Checkpoints(); }) {}

SqliteRankingStore::~SqliteRankingStore() {
    {
        std::lock_guard lock(checkpointMutex_);
        stopping_ = true;
    }
    checkpointWake_.notify_all();
    checkpointer_.join();
    Drop();
}

void SqliteRankingStore::Checkpoints() {
    std::unique_ptr<platform::SqlDatabase> db;
    std::unique_lock lock(checkpointMutex_);
    while (!checkpointWake_.wait_for(lock, std::chrono::milliseconds(250), [this] { return stopping_; })) {
        // Only a file the requests have opened: this connection must not be the one that makes it.
        if (!db && std::filesystem::exists(path_)) {
            auto opened = platform::SqlDatabase::Open(path_);
            if (opened) db = std::move(opened).value();
        }
        // Passive: it copies what no reader still needs and never blocks a request.
        if (db && !db->Exec("PRAGMA wal_checkpoint(PASSIVE)")) db.reset();
    }
}

void SqliteRankingStore::Drop() {
    st_.reset();
    db_.reset();
    // What the file holds when it comes back is unknown.
    ++version_;
    floors_.clear();
    dataVersion_ = -1;
}

void SqliteRankingStore::Touched(const std::string& game, int board, double score) {
    // Floors go with their version, so a board without one has no top read at this version.
    auto from = floors_.lower_bound({game, board, 0});
    for (auto it = from;
         it != floors_.end() && std::get<0>(it->first) == game && std::get<1>(it->first) == board; ++it) {
        if (score >= it->second) {
            ++version_;
            floors_.clear();
            return;
        }
    }
}

bool SqliteRankingStore::NoticeOtherWriters() {
    Use u{st_->dataVersion};
    if (u.s.Next() != SqlStatement::Step::Row) return false;
    int64_t seen = u.s.Int(0);
    if (seen != dataVersion_) {
        dataVersion_ = seen;
        ++version_;
        floors_.clear();
    }
    return true;
}

bool SqliteRankingStore::Ready() {
    if (db_) return true;
    auto opened = platform::SqlDatabase::Open(path_);
    if (opened) db_ = std::move(opened).value();
    // Hot pages stay in memory (caches grow only as used), so reads cost no system call. This
    // connection checkpoints only past 40 MB of log, as a backstop for the checkpointer.
    if (!db_ ||
        !db_->Exec("PRAGMA cache_size = -65536; PRAGMA mmap_size = 1073741824;"
                   " PRAGMA wal_autocheckpoint = 10000") ||
        !db_->Exec(kSchema) || !Upgrade()) {
        Drop();
        return false;
    }
    st_ = std::make_unique<Statements>();
    st_->addPlayer = db_->Prepare("INSERT OR IGNORE INTO players VALUES (?1, ?2, ?3, ?4)");
    st_->secret = db_->Prepare("SELECT secret_hash FROM players WHERE game = ?1 AND nick = ?2");
    // Only a higher score replaces the stored one, and it becomes the newest achievement.
    st_->upsert = db_->Prepare(
        "INSERT INTO scores VALUES (?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT (game, board, nick) DO UPDATE"
        " SET score = excluded.score, nation = excluded.nation, seq = excluded.seq"
        " WHERE excluded.score > scores.score");
    // Ranks of the best rows equal their ranks on the whole board: every better score is among them.
    st_->top = db_->Prepare(
        "SELECT nick, nation, score, RANK() OVER (ORDER BY score DESC) FROM (SELECT nick, nation, score, seq"
        " FROM scores WHERE game = ?1 AND board = ?2 ORDER BY score DESC, seq LIMIT ?3) ORDER BY score DESC, "
        "seq");
    st_->score = db_->Prepare("SELECT score FROM scores WHERE game = ?1 AND board = ?2 AND nick = ?3");
    st_->rank = db_->Prepare(RankSql());
    st_->reset = db_->Prepare("DELETE FROM scores WHERE game = ?1 AND board = ?2");
    // After the scores: their triggers have brought the counts to 0.
    st_->resetBands = db_->Prepare("DELETE FROM bands WHERE game = ?1 AND board = ?2");
    st_->maxSeq = db_->Prepare("SELECT coalesce(max(seq), 0) FROM scores");
    st_->dataVersion = db_->Prepare("PRAGMA data_version");
    if (!st_->addPlayer || !st_->secret || !st_->upsert || !st_->top || !st_->score || !st_->rank ||
        !st_->reset || !st_->resetBands || !st_->maxSeq || !st_->dataVersion ||
        st_->maxSeq.Next() != SqlStatement::Step::Row) {
        Drop();
        return false;
    }
    lastSeq_ = st_->maxSeq.Int(0);
    st_->maxSeq.Reset();
    return true;
}

bool SqliteRankingStore::Upgrade() {
    if (!db_->Exec("BEGIN IMMEDIATE")) return false;
    SqlStatement version = db_->Prepare("PRAGMA user_version");
    bool ok = version && version.Next() == SqlStatement::Step::Row;
    if (ok && version.Int(0) < kSchemaVersion)
        ok = db_->Exec(BandsFromScores()) &&
             db_->Exec("PRAGMA user_version = " + std::to_string(kSchemaVersion));
    version = SqlStatement();
    ok = ok && db_->Exec(BandTriggers());
    return db_->Exec(ok ? "COMMIT" : "ROLLBACK") && ok;
}

StoreStatus SqliteRankingStore::AddPlayer(const std::string& game, const std::string& nickName,
                                          const std::string& nationCode, const std::string& secretHash) {
    std::lock_guard lock(mutex_);
    if (!Ready()) return StoreStatus::Unavailable;
    Use u{st_->addPlayer};
    u.s.Bind(1, game).Bind(2, nickName).Bind(3, nationCode).Bind(4, secretHash);
    if (!u.s.Run()) return StoreStatus::Unavailable;
    return db_->changes() == 1 ? StoreStatus::Ok : StoreStatus::Taken;
}

StoreStatus SqliteRankingStore::PlayerSecret(const std::string& game, const std::string& nickName,
                                             std::string* secretHash) {
    std::lock_guard lock(mutex_);
    if (!Ready()) return StoreStatus::Unavailable;
    Use u{st_->secret};
    u.s.Bind(1, game).Bind(2, nickName);
    switch (u.s.Next()) {
        case SqlStatement::Step::Row: *secretHash = u.s.Text(0); return StoreStatus::Ok;
        case SqlStatement::Step::Done: return StoreStatus::NotFound;
        case SqlStatement::Step::Error: break;
    }
    return StoreStatus::Unavailable;
}

StoreStatus SqliteRankingStore::SubmitScore(const std::string& game, int board, const std::string& nickName,
                                            const std::string& nationCode, double score) {
    std::lock_guard lock(mutex_);
    if (!Ready()) return StoreStatus::Unavailable;
    Use u{st_->upsert};
    u.s.Bind(1, game).Bind(2, int64_t{board}).Bind(3, nickName).Bind(4, nationCode).Bind(5, score);
    u.s.Bind(6, lastSeq_ + 1);
    if (!u.s.Run()) return StoreStatus::Unavailable;
    if (db_->changes() > 0) {
        ++lastSeq_;
        Touched(game, board, score);
    }
    return StoreStatus::Ok;
}

StoreStatus SqliteRankingStore::SubmitScores(const std::string& game, int board,
                                             const std::vector<BoardRow>& rows) {
    std::lock_guard lock(mutex_);
    if (!Ready()) return StoreStatus::Unavailable;
    // One transaction for the lot: a commit per row would cost a write-ahead append each.
    if (!db_->Exec("BEGIN")) return StoreStatus::Unavailable;
    for (const BoardRow& r : rows) {
        Use u{st_->upsert};
        u.s.Bind(1, game).Bind(2, int64_t{board}).Bind(3, r.nickName).Bind(4, r.nationCode).Bind(5, r.score);
        u.s.Bind(6, lastSeq_ + 1);
        if (!u.s.Run()) {
            db_->Exec("ROLLBACK");
            ++version_;
            return StoreStatus::Unavailable;
        }
        if (db_->changes() > 0) {
            ++lastSeq_;
            Touched(game, board, r.score);
        }
    }
    return db_->Exec("COMMIT") ? StoreStatus::Ok : StoreStatus::Unavailable;
}

StoreStatus SqliteRankingStore::Top(const std::string& game, int board, int count, BoardTop* top) {
    std::lock_guard lock(mutex_);
    if (!Ready() || !NoticeOtherWriters()) return StoreStatus::Unavailable;
    Use u{st_->top};
    u.s.Bind(1, game).Bind(2, int64_t{board}).Bind(3, int64_t{count});
    top->rows.clear();
    SqlStatement::Step step;
    while ((step = u.s.Next()) == SqlStatement::Step::Row)
        top->rows.push_back({u.s.Text(0), u.s.Text(1), u.s.Real(2), u.s.Int(3)});
    if (step != SqlStatement::Step::Done) return StoreStatus::Unavailable;
    bool full = static_cast<int>(top->rows.size()) >= count;
    double floor = full ? top->rows.back().score : -std::numeric_limits<double>::infinity();
    auto [it, added] = floors_.try_emplace({game, board, count}, floor);
    it->second = std::min(it->second, floor);
    top->version = version_;
    return StoreStatus::Ok;
}

StoreStatus SqliteRankingStore::RankOf(const std::string& game, int board, const std::string& nickName,
                                       int64_t* rank, uint64_t* topVersion) {
    std::lock_guard lock(mutex_);
    if (!Ready() || !NoticeOtherWriters()) return StoreStatus::Unavailable;
    *topVersion = version_;
    double score = 0;
    {
        Use u{st_->score};
        u.s.Bind(1, game).Bind(2, int64_t{board}).Bind(3, nickName);
        SqlStatement::Step step = u.s.Next();
        if (step == SqlStatement::Step::Error) return StoreStatus::Unavailable;
        if (step == SqlStatement::Step::Done) {
            *rank = 0;
            return StoreStatus::Ok;
        }
        score = u.s.Real(0);
    }
    Use u{st_->rank};
    int64_t finest = BandOf(score, 0);
    u.s.Bind(1, game)
        .Bind(2, int64_t{board})
        .Bind(3, score)
        .Bind(4, static_cast<double>(finest + 1) * BandWidth(0));
    for (int level = 0; level < kLevels; ++level) {
        int64_t band = BandOf(score, level);
        int64_t lastSibling = (band >> kFanBits << kFanBits) + (int64_t{1} << kFanBits) - 1;
        u.s.Bind(5 + 2 * level, band).Bind(6 + 2 * level, lastSibling);
    }
    if (u.s.Next() != SqlStatement::Step::Row) return StoreStatus::Unavailable;
    *rank = u.s.Int(0);
    return StoreStatus::Ok;
}

StoreStatus SqliteRankingStore::ResetBoard(const std::string& game, int board) {
    std::lock_guard lock(mutex_);
    if (!Ready()) return StoreStatus::Unavailable;
    if (!db_->Exec("BEGIN")) return StoreStatus::Unavailable;
    bool ok = true;
    for (SqlStatement* s : {&st_->reset, &st_->resetBands}) {
        Use u{*s};
        u.s.Bind(1, game).Bind(2, int64_t{board});
        ok = ok && u.s.Run();
    }
    ++version_;
    floors_.clear();
    return db_->Exec(ok ? "COMMIT" : "ROLLBACK") && ok ? StoreStatus::Ok : StoreStatus::Unavailable;
}

}  // namespace ranking
