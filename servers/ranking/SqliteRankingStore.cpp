#include "servers/ranking/SqliteRankingStore.h"

using platform::SqlStatement;

namespace ranking {

namespace {
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS players (game TEXT NOT NULL, nick TEXT NOT NULL, nation TEXT NOT NULL,"
    " secret_hash TEXT NOT NULL, PRIMARY KEY (game, nick)) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS scores (game TEXT NOT NULL, board INTEGER NOT NULL, nick TEXT NOT NULL,"
    " nation TEXT NOT NULL, score REAL NOT NULL, seq INTEGER NOT NULL, PRIMARY KEY (game, board, nick));"
    "CREATE INDEX IF NOT EXISTS scores_order ON scores (game, board, score DESC, seq)";
}  // namespace

struct SqliteRankingStore::Statements {
    SqlStatement addPlayer, secret, upsert, top, score, better, reset, maxSeq;
};

SqliteRankingStore::SqliteRankingStore(std::string path) : path_(std::move(path)) {}

SqliteRankingStore::~SqliteRankingStore() { Drop(); }

void SqliteRankingStore::Drop() {
    st_.reset();
    db_.reset();
}

bool SqliteRankingStore::Ready() {
    if (db_) return true;
    auto opened = platform::SqlDatabase::Open(path_);
    if (opened) db_ = std::move(opened).value();
    if (!db_ || !db_->Exec(kSchema)) {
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
    st_->better = db_->Prepare("SELECT count(*) FROM scores WHERE game = ?1 AND board = ?2 AND score > ?3");
    st_->reset = db_->Prepare("DELETE FROM scores WHERE game = ?1 AND board = ?2");
    st_->maxSeq = db_->Prepare("SELECT coalesce(max(seq), 0) FROM scores");
    if (!st_->addPlayer || !st_->secret || !st_->upsert || !st_->top || !st_->score || !st_->better ||
        !st_->reset || !st_->maxSeq || st_->maxSeq.Next() != SqlStatement::Step::Row) {
        Drop();
        return false;
    }
    lastSeq_ = st_->maxSeq.Int(0);
    st_->maxSeq.Reset();
    return true;
}

namespace {
// Resets a statement however the caller leaves.
struct Use {
    SqlStatement& s;
    ~Use() { s.Reset(); }
};
}  // namespace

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
    if (db_->changes() > 0) ++lastSeq_;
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
            return StoreStatus::Unavailable;
        }
        if (db_->changes() > 0) ++lastSeq_;
    }
    return db_->Exec("COMMIT") ? StoreStatus::Ok : StoreStatus::Unavailable;
}

StoreStatus SqliteRankingStore::Top(const std::string& game, int board, int count,
                                    std::vector<BoardRow>* rows) {
    std::lock_guard lock(mutex_);
    if (!Ready()) return StoreStatus::Unavailable;
    Use u{st_->top};
    u.s.Bind(1, game).Bind(2, int64_t{board}).Bind(3, int64_t{count});
    rows->clear();
    SqlStatement::Step step;
    while ((step = u.s.Next()) == SqlStatement::Step::Row)
        rows->push_back({u.s.Text(0), u.s.Text(1), u.s.Real(2), u.s.Int(3)});
    return step == SqlStatement::Step::Done ? StoreStatus::Ok : StoreStatus::Unavailable;
}

StoreStatus SqliteRankingStore::RankOf(const std::string& game, int board, const std::string& nickName,
                                       int64_t* rank) {
    std::lock_guard lock(mutex_);
    if (!Ready()) return StoreStatus::Unavailable;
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
    Use u{st_->better};
    u.s.Bind(1, game).Bind(2, int64_t{board}).Bind(3, score);
    if (u.s.Next() != SqlStatement::Step::Row) return StoreStatus::Unavailable;
    *rank = 1 + u.s.Int(0);
    return StoreStatus::Ok;
}

StoreStatus SqliteRankingStore::ResetBoard(const std::string& game, int board) {
    std::lock_guard lock(mutex_);
    if (!Ready()) return StoreStatus::Unavailable;
    Use u{st_->reset};
    u.s.Bind(1, game).Bind(2, int64_t{board});
    return u.s.Run() ? StoreStatus::Ok : StoreStatus::Unavailable;
}

}  // namespace ranking
