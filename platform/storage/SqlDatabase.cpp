/*
 * Wraps an SQLite connection and its prepared statements in owning types that report errors
 * through return values. Open gives a connection and Prepare a statement, whose Bind calls chain
 * before Next or Run; Reset comes before the next round of binding. On a statement without a
 * handle, binding does nothing and Next gives Error, so a failed Prepare shows at the latest when
 * the statement runs.
 */
#include "platform/storage/SqlDatabase.h"

#include <sqlite3.h>

#include <utility>

namespace platform {

SqlStatement::~SqlStatement() {
    if (st_) sqlite3_finalize(st_);
}

SqlStatement::SqlStatement(SqlStatement&& o) noexcept : st_(std::exchange(o.st_, nullptr)) {}

SqlStatement& SqlStatement::operator=(SqlStatement&& o) noexcept {
    if (this != &o) {
        // The statement held so far has no other owner and would leak.
        if (st_) sqlite3_finalize(st_);
        st_ = std::exchange(o.st_, nullptr);
    }
    return *this;
}

SqlStatement& SqlStatement::Bind(int index, int64_t value) {
    if (st_) sqlite3_bind_int64(st_, index, value);
    return *this;
}

SqlStatement& SqlStatement::Bind(int index, double value) {
    if (st_) sqlite3_bind_double(st_, index, value);
    return *this;
}

SqlStatement& SqlStatement::Bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the view need not outlive this call.
    if (st_) sqlite3_bind_text(st_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
}

SqlStatement::Step SqlStatement::Next() {
    if (!st_) return Step::Error;
    int rc = sqlite3_step(st_);
    return rc == SQLITE_ROW ? Step::Row : rc == SQLITE_DONE ? Step::Done : Step::Error;
}

// Rows are stepped over and dropped, which suits statements run for their effect.
bool SqlStatement::Run() {
    Step s;
    while ((s = Next()) == Step::Row) {
    }
    return s == Step::Done;
}

void SqlStatement::Reset() {
    if (!st_) return;
    sqlite3_reset(st_);
    // sqlite3_reset keeps the bindings; clearing them makes a parameter left unbound next time
    // NULL instead of the old value.
    sqlite3_clear_bindings(st_);
}

int64_t SqlStatement::Int(int column) const { return st_ ? sqlite3_column_int64(st_, column) : 0; }

double SqlStatement::Real(int column) const { return st_ ? sqlite3_column_double(st_, column) : 0; }

std::string SqlStatement::Text(int column) const {
    if (!st_) return {};
    // Fetched before its length, since the fetch may convert the value; using the length keeps
    // zero bytes inside the text.
    const unsigned char* text = sqlite3_column_text(st_, column);
    return text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(st_, column))
                : std::string();
}

// With the _v2 call, statements still alive keep the connection's handle until the last of them is
// finalized.
SqlDatabase::~SqlDatabase() { sqlite3_close_v2(db_); }

Result<std::unique_ptr<SqlDatabase>> SqlDatabase::Open(const std::string& path) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::unique_ptr<SqlDatabase> out(db ? new SqlDatabase(db) : nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, 2000);
        if (out->Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL")) return out;
    }
    // Built while `out` still holds the connection, whose message is gone once it closes.
    return Failure{db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)};
}

bool SqlDatabase::Exec(const std::string& sql) {
    return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

SqlStatement SqlDatabase::Prepare(const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK)
        return SqlStatement();
    return SqlStatement(st);
}

int64_t SqlDatabase::changes() const { return sqlite3_changes64(db_); }

std::string SqlDatabase::error() const { return sqlite3_errmsg(db_); }

}  // namespace platform
