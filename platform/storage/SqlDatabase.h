#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Result.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// A prepared statement of an SqlDatabase. Bind parameters (1-based), then Step through the rows;
// Reset makes it ready to run again. Empty (and every call fails) when preparing failed.
class SqlStatement {
public:
    enum class Step { Row, Done, Error };

    SqlStatement() = default;
    ~SqlStatement();
    SqlStatement(SqlStatement&&) noexcept;
    SqlStatement& operator=(SqlStatement&&) noexcept;
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    explicit operator bool() const { return st_ != nullptr; }

    SqlStatement& Bind(int index, int64_t value);
    SqlStatement& Bind(int index, double value);
    SqlStatement& Bind(int index, std::string_view text);
    Step Next();
    // Runs to the end; true when no step failed.
    bool Run();
    void Reset();

    int64_t Int(int column) const;
    double Real(int column) const;
    std::string Text(int column) const;

private:
    friend class SqlDatabase;
    explicit SqlStatement(sqlite3_stmt* st) : st_(st) {}
    sqlite3_stmt* st_ = nullptr;
};

// One SQLite connection to a file, in WAL mode with a busy timeout, for services that keep
// tables of their own. Not thread-safe: callers serialise use of a connection.
class SqlDatabase {
public:
    ~SqlDatabase();
    SqlDatabase(const SqlDatabase&) = delete;
    SqlDatabase& operator=(const SqlDatabase&) = delete;

    // Opens or creates the file; SQLite's reason when it cannot.
    static Result<std::unique_ptr<SqlDatabase>> Open(const std::string& path);

    // Runs statements without results (several, separated by ';').
    bool Exec(const std::string& sql);
    SqlStatement Prepare(const std::string& sql);
    // Rows changed by the last INSERT, UPDATE or DELETE.
    int64_t changes() const;
    // The last error's text.
    std::string error() const;

private:
    explicit SqlDatabase(sqlite3* db) : db_(db) {}
    sqlite3* db_ = nullptr;
};

}  // namespace platform
