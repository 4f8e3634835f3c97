/*
 * Keeps the scores, the used tokens and the token key in one SQLite file. The constructor opens a
 * writer connection and, in one write transaction, runs the missing schema migrations in order and
 * reads or creates the shared token key. Commit and ForgetTokensBefore use the writer connection,
 * while Table takes a connection from the reader pool and runs all its queries in one read
 * transaction. SqliteConnection keeps one prepared statement per SQL text, and SqliteTransaction
 * rolls back whatever is not committed.
 */
#include "SqliteStore.h"
#include "TokenIssuer.h"
#include "WebText.h"
#include <map>
#include <sqlite3.h>
#include <stdexcept>

namespace scores {

namespace {

// Each migration takes the schema from the version before it to its own.
const char* const kMigrations[] = {
    // 1: the tables, the token key and the used tokens.
    R"(CREATE TABLE server_secret(id INTEGER PRIMARY KEY CHECK (id = 1), secret BLOB NOT NULL);
       CREATE TABLE scores(id INTEGER PRIMARY KEY, type INTEGER NOT NULL, name BLOB NOT NULL,
                           name_key TEXT NOT NULL, country BLOB NOT NULL,
                           score INTEGER NOT NULL, at INTEGER NOT NULL, address TEXT NOT NULL);
       CREATE INDEX scores_by_rank ON scores(type, score DESC, at, id);
       CREATE INDEX scores_by_time ON scores(type, at);
       CREATE TABLE used_tokens(nonce TEXT PRIMARY KEY, expires INTEGER NOT NULL);
       CREATE INDEX used_tokens_by_expiry ON used_tokens(expires);)",
};
// A schema version without its migration, or the reverse, fails to compile; the constructor
// indexes this array by the version it starts from.
static_assert(std::size(kMigrations) == CurrentSchemaVersion);

} // namespace

// One database connection and its prepared statements.
class SqliteConnection {
public:
    // NOMUTEX turns off SQLite's own locking of the connection, so each connection must be used by
    // one thread at a time.
    explicit SqliteConnection(const std::string& path) {
        const int rc = sqlite3_open_v2(
            path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
            nullptr);
        if (rc != SQLITE_OK) {
            const std::string why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
            sqlite3_close(db_);
            throw std::runtime_error("cannot open " + path + ": " + why);
        }
        // Waits up to ten seconds for another connection's lock before a statement fails as busy.
        sqlite3_busy_timeout(db_, 10000);
        // Every reader maps the file instead of copying pages into a cache of its own.
        Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA mmap_size=1073741824;");
    }
    ~SqliteConnection() {
        // Statements are finalized first, since SQLite will not close a connection that still has
        // any.
        for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
        sqlite3_close(db_);
    }
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    void Exec(const char* sql) {
        char* message = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
            const std::string why = message ? message : "unknown error";
            sqlite3_free(message);
            throw std::runtime_error("SQLite: " + why);
        }
    }

    // The statement for sql, prepared once per connection and reset for another use.
    sqlite3_stmt* Prepare(const char* sql) {
        // The map copies the SQL text as its key, so each distinct text keeps one persistent
        // statement for the connection's lifetime.
        auto [it, added] = statements_.try_emplace(sql, nullptr);
        if (added) {
            if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &it->second, nullptr) !=
                SQLITE_OK) {
                // The failed entry is removed so no null statement stays cached and a later call
                // prepares again.
                statements_.erase(it);
                Fail("prepare");
            }
        } else {
            // A reused statement may still hold a finished step or old bindings; reset and clear
            // make it like a new one.
            sqlite3_reset(it->second);
            sqlite3_clear_bindings(it->second);
        }
        return it->second;
    }

    [[noreturn]] void Fail(const char* what) {
        throw std::runtime_error(std::string("SQLite ") + what + ": " + sqlite3_errmsg(db_));
    }

    // Steps a statement that returns no row.
    void Done(sqlite3_stmt* stmt) {
        if (sqlite3_step(stmt) != SQLITE_DONE) Fail("step");
        sqlite3_reset(stmt);
    }
    // True while a row is ready. Unlike Done it does not reset, so the caller reads the columns
    // first and resets afterwards.
    bool Row(sqlite3_stmt* stmt) {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE) Fail("step");
        return false;
    }
    int64_t Count(sqlite3_stmt* stmt) {
        // count(*) without grouping always yields one row, so no row at all is treated as an
        // error.
        if (!Row(stmt)) Fail("count");
        const int64_t n = sqlite3_column_int64(stmt, 0);
        sqlite3_reset(stmt);
        return n;
    }
    // Rows changed by the last INSERT, UPDATE or DELETE on this connection; Commit reads it after
    // an insert that may do nothing.
    int Changes() const { return sqlite3_changes(db_); }

private:
    sqlite3* db_ = nullptr;
    std::map<std::string, sqlite3_stmt*, std::less<>> statements_;
};

namespace {

void BindText(sqlite3_stmt* stmt, int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so a temporary such as the SearchKey result
    // may be destroyed before the statement runs.
    sqlite3_bind_text(stmt, index, text.data(), int(text.size()), SQLITE_TRANSIENT);
}
void BindBlob(sqlite3_stmt* stmt, int index, const std::string& bytes) {
    sqlite3_bind_blob(stmt, index, bytes.data(), int(bytes.size()), SQLITE_TRANSIENT);
}
// A zero-length or NULL blob has no data pointer and gives an empty string. Names and countries
// are stored as blobs, so their Windows-1252 bytes come back unchanged.
std::string ColumnBytes(sqlite3_stmt* stmt, int column) {
    const void* data = sqlite3_column_blob(stmt, column);
    return data ? std::string(static_cast<const char*>(data),
                              size_t(sqlite3_column_bytes(stmt, column)))
                : std::string();
}

// Rolls back unless committed: a failed statement leaves nothing half written.
class SqliteTransaction {
public:
    SqliteTransaction(SqliteConnection& c, const char* begin) : c_(c) { c_.Exec(begin); }
    // A destructor must not throw, least of all while an exception unwinds, so a failed rollback
    // is ignored.
    ~SqliteTransaction() {
        if (!done_) {
            try {
                c_.Exec("ROLLBACK");
            } catch (...) {
            }
        }
    }
    // done_ is set only after COMMIT succeeds; if COMMIT throws, the destructor still rolls back.
    void Commit() {
        c_.Exec("COMMIT");
        done_ = true;
    }

private:
    SqliteConnection& c_;
    bool done_ = false;
};

} // namespace

// path_ is declared before writer_, so Open can already use it; the pool gets a factory that opens
// further connections to the same file.
SqliteStore::SqliteStore(const std::string& path)
    : path_(path), writer_(Open()), readers_([this] { return Open(); }) {
    SqliteConnection& c = *writer_;
    {
        // IMMEDIATE takes the write lock at the start, so two processes opening the file together
        // cannot both migrate it.
        SqliteTransaction t(c, "BEGIN IMMEDIATE");
        c.Exec("CREATE TABLE IF NOT EXISTS schema_version(version INTEGER NOT NULL)");
        sqlite3_stmt* read = c.Prepare("SELECT max(version) FROM schema_version");
        // max() over an empty table still returns one row holding NULL, which reads as 0, so a new
        // file starts at version 0.
        version_ = c.Row(read) ? sqlite3_column_int(read, 0) : 0;
        sqlite3_reset(read);
        RefuseNewerSchema(version_);
        // Starting at version n runs kMigrations[n] and onward: a new file runs index 0 and ends
        // at version 1.
        for (; version_ < CurrentSchemaVersion; ++version_) c.Exec(kMigrations[version_]);
        c.Exec("DELETE FROM schema_version");
        sqlite3_stmt* write = c.Prepare("INSERT INTO schema_version(version) VALUES (?)");
        sqlite3_bind_int(write, 1, version_);
        c.Done(write);

        // A fresh key is offered on every open, but ON CONFLICT keeps one already stored, so the
        // first opener's key stays for all later ones.
        sqlite3_stmt* add =
            c.Prepare("INSERT INTO server_secret(id, secret) VALUES (1, ?) ON CONFLICT DO NOTHING");
        BindBlob(add, 1, NewTokenSecret());
        c.Done(add);
        // Reading back gives the stored key whether or not the insert took effect.
        sqlite3_stmt* secret = c.Prepare("SELECT secret FROM server_secret WHERE id = 1");
        if (!c.Row(secret)) c.Fail("token key");
        secret_ = ColumnBytes(secret, 0);
        sqlite3_reset(secret);
        t.Commit();
    }
}

SqliteStore::~SqliteStore() = default;

std::unique_ptr<SqliteConnection> SqliteStore::Open() {
    return std::make_unique<SqliteConnection>(path_);
}

int SqliteStore::SchemaVersion() { return version_; }

std::string SqliteStore::TokenSecret() { return secret_; }

// Results line up with the input, one per score. IMMEDIATE takes the write lock before the first
// insert.
std::vector<TStoreOutcome> SqliteStore::Commit(const std::vector<TNewScore>& scores) {
    SqliteConnection& c = *writer_;
    std::vector<TStoreOutcome> outcomes;
    outcomes.reserve(scores.size());
    SqliteTransaction t(c, "BEGIN IMMEDIATE");
    for (const TNewScore& s : scores) {
        sqlite3_stmt* use = c.Prepare(
            "INSERT INTO used_tokens(nonce, expires) VALUES (?, ?) ON CONFLICT DO NOTHING");
        BindText(use, 1, s.Nonce);
        sqlite3_bind_int64(use, 2, s.TokenExpires);
        c.Done(use);
        // No change means the nonce was already present, from an earlier commit or an earlier
        // score in this batch, so the score is skipped as TokenUsed.
        if (c.Changes() == 0) {
            outcomes.push_back(TStoreOutcome::TokenUsed);
            continue;
        }
        sqlite3_stmt* add =
            c.Prepare("INSERT INTO scores(type, name, name_key, country, score, at, address) "
                      "VALUES (?, ?, ?, ?, ?, ?, ?)");
        sqlite3_bind_int(add, 1, s.Type);
        BindBlob(add, 2, s.Name);
        // name_key holds the SearchKey form that Table matches with LIKE.
        BindText(add, 3, SearchKey(s.Name));
        BindBlob(add, 4, s.Country);
        sqlite3_bind_int(add, 5, s.Score);
        sqlite3_bind_int64(add, 6, s.At);
        BindText(add, 7, s.Address);
        c.Done(add);
        outcomes.push_back(TStoreOutcome::Stored);
    }
    // An exception before here rolls back the whole batch, used tokens included, and reaches the
    // caller.
    t.Commit();
    return outcomes;
}

// Runs without an explicit transaction, so the delete commits by itself; tokens expiring exactly
// at time are kept.
void SqliteStore::ForgetTokensBefore(int64_t time) {
    sqlite3_stmt* forget = writer_->Prepare("DELETE FROM used_tokens WHERE expires < ?");
    sqlite3_bind_int64(forget, 1, time);
    writer_->Done(forget);
}

TTablePage SqliteStore::Table(const TTableQuery& q) {
    // If a query throws, reader is not given back and its connection is closed when the unique_ptr
    // goes.
    auto reader = readers_.Take();
    SqliteConnection& c = *reader;
    const bool search = !q.NameKey.empty();
    const std::string pattern = search ? LikePattern(q.NameKey) : std::string();
    TTablePage page;
    {
        // One read transaction, so the count, the rows and their ranks agree.
        SqliteTransaction t(c, "BEGIN");
        sqlite3_stmt* count =
            c.Prepare(search ? "SELECT count(*) FROM scores WHERE type = ? AND at >= ? "
                               "AND name_key LIKE ? ESCAPE '\\'"
                             : "SELECT count(*) FROM scores WHERE type = ? AND at >= ?");
        sqlite3_bind_int(count, 1, q.Type);
        sqlite3_bind_int64(count, 2, q.Since);
        if (search) BindText(count, 3, pattern);
        page.Total = c.Count(count);
        // Paginate clamps the page first, so a page past the end shows the last one: 120 rows and
        // page 9 give page 3 and OFFSET 100.
        Paginate(page, q.Page, q.PageSize);

        sqlite3_stmt* rows = c.Prepare(
            search ? "SELECT name, country, score, at FROM scores WHERE type = ? AND at >= ? "
                     "AND name_key LIKE ? ESCAPE '\\' ORDER BY score DESC, at, id LIMIT ? OFFSET ?"
                   : "SELECT name, country, score, at FROM scores WHERE type = ? AND at >= ? "
                     "ORDER BY score DESC, at, id LIMIT ? OFFSET ?");
        int index = 1;
        sqlite3_bind_int(rows, index++, q.Type);
        sqlite3_bind_int64(rows, index++, q.Since);
        if (search) BindText(rows, index++, pattern);
        sqlite3_bind_int(rows, index++, q.PageSize);
        sqlite3_bind_int64(rows, index++, int64_t(page.Page - 1) * q.PageSize);
        while (c.Row(rows)) {
            TTableRow row;
            row.Name = ColumnBytes(rows, 0);
            row.Country = ColumnBytes(rows, 1);
            row.Score = sqlite3_column_int(rows, 2);
            row.At = sqlite3_column_int64(rows, 3);
            page.Rows.push_back(std::move(row));
        }
        sqlite3_reset(rows);
        // better counts higher scores over the whole type and period, ignoring the search, so a
        // found name shows its rank in the full table. Search rows are not contiguous, so each new
        // score costs one more count query.
        AssignRanks(page, !search, int64_t(page.Page - 1) * q.PageSize, [&](int score) {
            sqlite3_stmt* better =
                c.Prepare("SELECT count(*) FROM scores WHERE type = ? AND at >= ? AND score > ?");
            sqlite3_bind_int(better, 1, q.Type);
            sqlite3_bind_int64(better, 2, q.Since);
            sqlite3_bind_int(better, 3, score);
            return c.Count(better);
        });
        t.Commit();
    }
    readers_.GiveBack(std::move(reader));
    return page;
}

} // namespace scores
