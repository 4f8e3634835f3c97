/*
 * Stores scores and used report tokens in PostgreSQL. The constructor migrates the schema and
 * loads the shared token secret in one transaction on the writer connection, and then prepares the
 * insert statements on that connection. Commit stores a whole batch in one transaction, while
 * Table reads a page of the table from a pooled reader connection inside one repeatable-read
 * snapshot. Both run their work once more after a broken connection: Reconnect replaces the writer
 * and drops the idle readers. Prepared statements belong to a single connection, so each newly
 * opened connection is prepared before it is used.
 */
#include "PostgresStore.h"
#include "TokenIssuer.h"
#include "WebText.h"
#include <functional>
#include <pqxx/pqxx>

namespace scores {

// Defined here, since the header only declares its name, so that code including the header needs
// no libpqxx.
struct PgConnection {
    explicit PgConnection(const std::string& url) : c(url) {}
    pqxx::connection c;
};

namespace {

// Entry n moves the schema from version n to version n + 1, so the constructor runs the entries
// from the stored version onward.
const char* const kMigrations[] = {
    // 1: the tables, the token key and the used tokens.
    R"(CREATE TABLE server_secret(id INTEGER PRIMARY KEY CHECK (id = 1), secret BYTEA NOT NULL);
       CREATE TABLE scores(id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
                           type INTEGER NOT NULL, name BYTEA NOT NULL, name_key TEXT NOT NULL,
                           country BYTEA NOT NULL, score INTEGER NOT NULL, at BIGINT NOT NULL,
                           address TEXT NOT NULL);
       CREATE INDEX scores_by_rank ON scores(type, score DESC, at, id);
       CREATE INDEX scores_by_time ON scores(type, at);
       CREATE TABLE used_tokens(nonce TEXT PRIMARY KEY, expires BIGINT NOT NULL);
       CREATE INDEX used_tokens_by_expiry ON used_tokens(expires);)",
};
// Raising CurrentSchemaVersion without adding a migration for it, or the other way round, fails to
// compile.
static_assert(std::size(kMigrations) == CurrentSchemaVersion);

// Any number, the same in every server process: the migration's lock.
constexpr long long kMigrationLock = 0x4b656c766f7261;

const char* const kCountAll = "SELECT count(*) FROM scores WHERE type = $1 AND at >= $2";
// The ESCAPE clause names a single backslash, since the C++ literal "\\" is one character.
const char* const kCountFound =
    "SELECT count(*) FROM scores WHERE type = $1 AND at >= $2 AND name_key LIKE $3 ESCAPE '\\'";
const char* const kRowsAll =
    "SELECT name, country, score, at FROM scores WHERE type = $1 AND at >= $2 "
    "ORDER BY score DESC, at, id LIMIT $3 OFFSET $4";
// The pattern is $5, so $3 and $4 keep the same meaning (limit, offset) as in rows_all. Ties in
// score go to the earlier time, then to the lower id, the same order as the scores_by_rank index.
const char* const kRowsFound =
    "SELECT name, country, score, at FROM scores WHERE type = $1 AND at >= $2 "
    "AND name_key LIKE $5 ESCAPE '\\' ORDER BY score DESC, at, id LIMIT $3 OFFSET $4";
// Counts only strictly higher scores, so scores that are equal share a rank count.
const char* const kBetter =
    "SELECT count(*) FROM scores WHERE type = $1 AND at >= $2 AND score > $3";

// Runs work again once when the connection was lost before it finished (the database
// restarted, a proxy dropped it); a commit whose outcome is unknown (in_doubt_error) is not
// run again, since it may be stored.
template <class Work> auto AgainIfDisconnected(Work work, const std::function<void()>& reconnect) {
    try {
        return work();
    } catch (const pqxx::in_doubt_error&) {
        // A commit whose outcome is unknown is passed on unchanged, so a batch that may already be
        // stored is not stored a second time.
        throw;
    } catch (const pqxx::broken_connection&) {
        reconnect();
        // The second attempt is not guarded, so a second broken connection reaches the caller.
        return work();
    }
}

void PrepareWrites(pqxx::connection& c) {
    // With ON CONFLICT DO NOTHING, inserting a nonce that is already present changes zero rows.
    // CommitOnce reads that as a token already used, even when the earlier use is in the same
    // batch.
    c.prepare("use_token",
              "INSERT INTO used_tokens(nonce, expires) VALUES ($1, $2) ON CONFLICT DO NOTHING");
    c.prepare("add_score", "INSERT INTO scores(type, name, name_key, country, score, at, address) "
                           "VALUES ($1, $2, $3, $4, $5, $6, $7)");
    c.prepare("forget_tokens", "DELETE FROM used_tokens WHERE expires < $1");
}

void PrepareReads(pqxx::connection& c) {
    c.prepare("count_all", kCountAll);
    c.prepare("count_found", kCountFound);
    c.prepare("rows_all", kRowsAll);
    c.prepare("rows_found", kRowsFound);
    c.prepare("better", kBetter);
}

} // namespace

// url_ is declared before writer_, so it is already set when Open reads it. Readers are only
// opened when Take finds no idle one, and each is prepared for the read statements first.
PostgresStore::PostgresStore(const std::string& url)
    : url_(url), writer_(Open()), readers_([this] {
          auto reader = Open();
          PrepareReads(reader->c);
          return reader;
      }) {
    pqxx::connection& c = writer_->c;
    {
        pqxx::work w(c);
        // The transaction-level advisory lock is held until commit. A second process starting at
        // the same time waits here, then reads the version the first one stored and runs no
        // migration.
        w.exec("SELECT pg_advisory_xact_lock(" + std::to_string(kMigrationLock) + ")");
        w.exec0("CREATE TABLE IF NOT EXISTS schema_version(version INTEGER NOT NULL)");
        const pqxx::row row = w.exec1("SELECT coalesce(max(version), 0) FROM schema_version");
        version_ = row[0].as<int>();
        RefuseNewerSchema(version_);
        // For example, a stored version of 0 with CurrentSchemaVersion 1 runs kMigrations[0] and
        // leaves version_ at 1.
        for (; version_ < CurrentSchemaVersion; ++version_) w.exec(kMigrations[version_]);
        w.exec0("DELETE FROM schema_version");
        w.exec0("INSERT INTO schema_version(version) VALUES (" + std::to_string(version_) + ")");
        // The value from NewTokenSecret is stored only when row 1 does not exist yet. Each process
        // then reads back the stored secret, so all processes sign with the same key.
        w.exec_params0(
            "INSERT INTO server_secret(id, secret) VALUES (1, $1) ON CONFLICT DO NOTHING",
            pqxx::binarystring(NewTokenSecret()));
        secret_ =
            pqxx::binarystring(w.exec1("SELECT secret FROM server_secret WHERE id = 1")[0]).str();
        w.commit();
    }
    // Prepared only after the migration, because the statements name tables that the migration
    // creates.
    PrepareWrites(c);
}

PostgresStore::~PostgresStore() = default;

std::unique_ptr<PgConnection> PostgresStore::Open() {
    auto c = std::make_unique<PgConnection>(url_);
    // Acknowledged means on disk, whatever the server's default says.
    pqxx::nontransaction(c->c).exec0("SET synchronous_commit = on");
    return c;
}

int PostgresStore::SchemaVersion() { return version_; }

std::string PostgresStore::TokenSecret() { return secret_; }

std::vector<TStoreOutcome> PostgresStore::Commit(const std::vector<TNewScore>& scores) {
    // A broken connection makes the whole batch run again on the new writer. Any partial first
    // attempt was never committed.
    return AgainIfDisconnected([&] { return CommitOnce(scores); }, [&] { Reconnect(); });
}

void PostgresStore::Reconnect() {
    writer_ = Open();
    // The new connection has no prepared statements until this call.
    PrepareWrites(writer_->c);
    readers_.Clear();
}

std::vector<TStoreOutcome> PostgresStore::CommitOnce(const std::vector<TNewScore>& scores) {
    std::vector<TStoreOutcome> outcomes;
    outcomes.reserve(scores.size());
    // If anything throws before commit, the transaction is not committed, so none of the batch is
    // stored.
    pqxx::work w(writer_->c);
    // The outcomes are in the same order as the scores, one for each, and ReportWriter relies on
    // that order.
    for (const TNewScore& s : scores) {
        if (w.exec_prepared("use_token", s.Nonce, s.TokenExpires).affected_rows() == 0) {
            outcomes.push_back(TStoreOutcome::TokenUsed);
            continue;
        }
        w.exec_prepared("add_score", s.Type, pqxx::binarystring(s.Name), SearchKey(s.Name),
                        pqxx::binarystring(s.Country), s.Score, s.At, s.Address);
        outcomes.push_back(TStoreOutcome::Stored);
    }
    w.commit();
    return outcomes;
}

void PostgresStore::ForgetTokensBefore(int64_t time) {
    // This call is not retried after a broken connection; the exception goes to the caller.
    pqxx::work w(writer_->c);
    w.exec_prepared("forget_tokens", time);
    w.commit();
}

TTablePage PostgresStore::Table(const TTableQuery& q) {
    return AgainIfDisconnected([&] { return TableOnce(q); },
                               [&] {
                                   // Every idle reader lost its connection too.
                                   readers_.Clear();
                               });
}

TTablePage PostgresStore::TableOnce(const TTableQuery& q) {
    // If this attempt throws, the reader is not given back and is dropped. The retry then takes
    // another reader or opens a new one.
    auto reader = readers_.Take();
    TTablePage page;
    {
        // One snapshot, so the count, the rows and their ranks agree.
        pqxx::transaction<pqxx::repeatable_read, pqxx::read_only> t(reader->c);
        const bool search = !q.NameKey.empty();
        const std::string pattern = LikePattern(q.NameKey);
        const int64_t since = q.Since;
        page.Total = search
                         ? t.exec_prepared1("count_found", q.Type, since, pattern)[0].as<int64_t>()
                         : t.exec_prepared1("count_all", q.Type, since)[0].as<int64_t>();
        // Paginate sets page.Page. The offset below uses that page number, not the requested one.
        Paginate(page, q.Page, q.PageSize);
        // Page 3 with a page size of 50 gives an offset of 100. Widening to int64_t first keeps
        // the product from overflowing int.
        const int64_t offset = int64_t(page.Page - 1) * q.PageSize;
        const pqxx::result rows =
            search ? t.exec_prepared("rows_found", q.Type, since, q.PageSize, offset, pattern)
                   : t.exec_prepared("rows_all", q.Type, since, q.PageSize, offset);
        for (const pqxx::row& r : rows) {
            TTableRow row;
            row.Name = pqxx::binarystring(r[0]).str();
            row.Country = pqxx::binarystring(r[1]).str();
            row.Score = r[2].as<int>();
            row.At = r[3].as<int64_t>();
            page.Rows.push_back(std::move(row));
        }
        // The callback counts better scores with the type and time filters but without the name
        // pattern, inside the same snapshot.
        AssignRanks(page, !search, offset, [&](int score) {
            return t.exec_prepared1("better", q.Type, since, score)[0].as<int64_t>();
        });
        t.commit();
    }
    // Only a reader whose transaction committed goes back to the pool.
    readers_.GiveBack(std::move(reader));
    return page;
}

} // namespace scores
