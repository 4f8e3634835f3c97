#pragma once
#include "ConnectionPool.h"
#include "ScoreStore.h"
#include <string>
#include <vector>

struct sqlite3;

namespace scores {

class SqliteConnection;

// The embedded store: one file, written through its write-ahead log with a full sync on every
// commit, so an acknowledged report survives a crash or a power cut. Readers use connections
// of their own and never wait for the writer. One server process per file.
class SqliteStore final : public ScoreStore {
public:
    explicit SqliteStore(const std::string& path);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    int SchemaVersion() override;
    std::string TokenSecret() override;
    std::vector<TStoreOutcome> Commit(const std::vector<TNewScore>& scores) override;
    void ForgetTokensBefore(int64_t time) override;
    TTablePage Table(const TTableQuery& query) override;
    bool OnlyWriter() const override { return true; }

private:
    std::unique_ptr<SqliteConnection> Open();

    std::string path_;
    std::unique_ptr<SqliteConnection> writer_;
    ConnectionPool<SqliteConnection> readers_;
    std::string secret_;
    int version_ = 0;
};

} // namespace scores
