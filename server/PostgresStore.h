#pragma once
#include "ConnectionPool.h"
#include "ScoreStore.h"
#include <memory>
#include <string>
#include <vector>

namespace scores {

struct PgConnection;

// The shared store: several server processes behind a reverse proxy use one PostgreSQL
// database. Every report batch is one transaction, committed before it is acknowledged; the
// schema is migrated under an advisory lock, so processes starting together do it once.
class PostgresStore final : public ScoreStore {
public:
    explicit PostgresStore(const std::string& url);
    ~PostgresStore() override;
    PostgresStore(const PostgresStore&) = delete;
    PostgresStore& operator=(const PostgresStore&) = delete;

    int SchemaVersion() override;
    std::string TokenSecret() override;
    std::vector<TStoreOutcome> Commit(const std::vector<TNewScore>& scores) override;
    void ForgetTokensBefore(int64_t time) override;
    TTablePage Table(const TTableQuery& query) override;
    bool OnlyWriter() const override { return false; }

private:
    std::unique_ptr<PgConnection> Open();
    void Reconnect();
    std::vector<TStoreOutcome> CommitOnce(const std::vector<TNewScore>& scores);
    TTablePage TableOnce(const TTableQuery& query);

    std::string url_;
    std::unique_ptr<PgConnection> writer_;
    ConnectionPool<PgConnection> readers_;
    std::string secret_;
    int version_ = 0;
};

} // namespace scores
