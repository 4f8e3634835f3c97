#pragma once
#include "HttpFrontEnd.h"
#include "ScoreService.h"
#include "game/ScoreReport.h"
#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace scores::test {

// A fresh empty database of one kind for one test: a file in a scratch folder for "sqlite",
// a schema of its own in the cluster named by KELVORA_TEST_POSTGRES for "postgresql".
class TestDatabase {
public:
    explicit TestDatabase(const std::string& kind);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    // Empty when the database can be had; else why not (the test is skipped with it).
    const std::string& Missing() const { return missing_; }
    const std::string& Url() const { return url_; }
    const std::filesystem::path& Folder() const { return folder_; }

private:
    std::string kind_, url_, missing_, baseUrl_, schema_;
    std::filesystem::path folder_;
};

// The backends every server test runs on.
inline const char* const kBackends[] = {"sqlite", "postgresql"};

// A store and a service on it with a clock the test moves and the log kept.
struct ServiceRig {
    explicit ServiceRig(const std::string& url, int ratePerMinute = 0);
    TResponse Get(const std::string& target, const std::string& address = "10.1.2.3");
    // A version check's token.
    std::string Token();
    // Sends a report with a fresh token; the response to the report.
    TResponse Send(TScoreReport report);
    std::vector<std::string> LogLines();

    std::atomic<int64_t> now{1'800'000'000}; // a Wednesday in January 2027
    std::mutex logMutex;
    std::vector<std::string> log;
    std::unique_ptr<ScoreStore> store;
    std::unique_ptr<ScoreService> service;
};

// Runs SQL on the database behind a store address.
void ExecSql(const std::string& url, const std::string& sql);

TScoreReport MakeReport(int type, std::string name, int score, std::string country = "");
std::string ShowTarget(int type, const std::string& extra = "");

} // namespace scores::test

namespace scores::test {

// The service behind the real HTTP front end on a free loopback port, in this process.
class LoopbackServer {
public:
    explicit LoopbackServer(ScoreService& service);
    ~LoopbackServer();
    int Port() const { return port_; }
    std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }

private:
    std::unique_ptr<HttpFrontEnd> front_;
    int port_ = 0;
    std::thread thread_;
};

// The kelvora-scores program started on a free loopback port, for the tests that stop it the
// hard way.
class ServerProcess {
public:
    ServerProcess(const std::string& dbUrl, const std::filesystem::path& folder);
    ~ServerProcess(); // kills it if it still runs
    int Port() const { return port_; }
    void Signal(int signal);
    // The exit status (the signal number + 128 when a signal ended it).
    int Wait();

private:
    int pid_ = -1;
    int port_ = 0;
};

} // namespace scores::test
