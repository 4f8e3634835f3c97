/*
 * Builds the shared test scaffolding: a throwaway database per test, a service wired to a clock
 * the test controls and a captured log, an in-process HTTP server on loopback, and the real server
 * binary run as a child process. TestDatabase yields the URL that ServiceRig or ServerProcess
 * opens. ServiceRig's helpers fetch a token with a version request and then send a report built
 * with it, which is how tests make reports that are accepted. Both servers bind port 0 and learn
 * the port the system chose.
 */
#include "ScoreServerSupport.h"
#include "HttpFrontEnd.h"
#include "game/ScoreReport.h"
#include "screens/OnlineScores.h"
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <pqxx/pqxx>
#include <sqlite3.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace scores::test {

namespace {
// Counts databases made in this process so that each one gets its own folder and schema name.
int gCounter = 0;
}

TestDatabase::TestDatabase(const std::string& kind) : kind_(kind) {
    // The process id plus the counter keeps names apart across parallel test processes as well;
    // for example, the third database of pid 4242 is tagged 4242_3.
    const std::string tag = std::to_string(getpid()) + "_" + std::to_string(++gCounter);
    folder_ = std::filesystem::temp_directory_path() / ("kelvora_scores_" + tag);
    std::filesystem::create_directories(folder_);
    if (kind == "sqlite") {
        url_ = "sqlite:" + (folder_ / "scores.db").string();
        return;
    }
    const char* base = std::getenv("KELVORA_TEST_POSTGRES");
    if (!base || !*base) {
        missing_ = "PostgreSQL tests skipped: KELVORA_TEST_POSTGRES is not set (scripts/test "
                   "sets it when PostgreSQL is installed)";
        return;
    }
    baseUrl_ = base;
    schema_ = "kelvora_test_" + tag;
    try {
        pqxx::connection c(baseUrl_);
        // A nontransaction runs the statement without an explicit transaction, so the schema
        // exists as soon as exec0 returns.
        pqxx::nontransaction(c).exec0("CREATE SCHEMA " + schema_);
    } catch (const std::exception& e) {
        missing_ = std::string("PostgreSQL at KELVORA_TEST_POSTGRES cannot be used: ") + e.what();
        return;
    }
    // search_path is set through the connection's options parameter (%3D is an escaped =). It is
    // joined with ? or & depending on whether the base URL already has a query.
    url_ = baseUrl_ + (baseUrl_.find('?') == std::string::npos ? "?" : "&") +
           "options=-csearch_path%3D" + schema_;
}

TestDatabase::~TestDatabase() {
    // schema_ is set before the CREATE is tried, so a failed create (missing_ set) drops nothing;
    // errors are swallowed so the destructor does not throw.
    if (!schema_.empty() && missing_.empty()) {
        try {
            pqxx::connection c(baseUrl_);
            pqxx::nontransaction(c).exec0("DROP SCHEMA " + schema_ + " CASCADE");
        } catch (...) {
        }
    }
    std::error_code ignored;
    // The error_code overload keeps a failing cleanup from throwing out of the destructor.
    std::filesystem::remove_all(folder_, ignored);
}

// The store is opened in the initializer list because the service is built on a reference to it.
ServiceRig::ServiceRig(const std::string& url, int ratePerMinute) : store(OpenStore(url)) {
    TServiceOptions options;
    options.RatePerMinute = ratePerMinute;
    options.RateBurst = 3;
    options.PageCacheMs = 60'000;
    // The service takes its time from this lambda, so a test moves the service's clock by changing
    // now.
    options.Now = [this] { return now.load(); };
    // The lock is there because log lines may arrive from front-end worker threads while the test
    // reads them.
    options.Log = [this](const std::string& line) {
        std::lock_guard lock(logMutex);
        log.push_back(line);
    };
    service = std::make_unique<ScoreService>(*store, options);
}

TResponse ServiceRig::Get(const std::string& target, const std::string& address) {
    return service->Handle({target, address});
}

std::string ServiceRig::Token() {
    // The version answer's body carries the token, and TokenOf takes it out.
    return OnlineScores::TokenOf(Get("/cgi/version.pl?version&prg=Kelvora").Body);
}

TResponse ServiceRig::Send(TScoreReport report) {
    // Each send takes a new token, since a token is accepted only once.
    report.Token = Token();
    return Get("/cgi/version.pl?hs&prg=Kelvora&inf=" +
               ScoreReport::Encode(ScoreReport::Build(report)));
}

std::vector<std::string> ServiceRig::LogLines() {
    std::lock_guard lock(logMutex);
    return log;
}

void ExecSql(const std::string& url, const std::string& sql) {
    // rfind at position 0 tests for the prefix; substr(7) drops the seven characters of "sqlite:"
    // to get the file path.
    if (url.rfind("sqlite:", 0) == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(url.substr(7).c_str(), &db);
        char* message = nullptr;
        const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
        // The message is copied before sqlite3_free, so it can still be thrown after the handle is
        // closed.
        const std::string why = message ? message : "";
        sqlite3_free(message);
        sqlite3_close(db);
        if (rc != SQLITE_OK) throw std::runtime_error(why);
        return;
    }
    pqxx::connection c(url);
    pqxx::nontransaction(c).exec(sql);
}

TScoreReport MakeReport(int type, std::string name, int score, std::string country) {
    TScoreReport r;
    r.Type = type;
    r.Name = std::move(name);
    r.Score = score;
    r.Country = std::move(country);
    return r;
}

std::string ShowTarget(int type, const std::string& extra) {
    return "/cgi/version.pl?prg=Kelvora&show&type=" + std::to_string(type) + extra;
}

} // namespace scores::test

namespace scores::test {

LoopbackServer::LoopbackServer(ScoreService& service) {
    TListenOptions options;
    options.Port = 0;
    options.Threads = 8;
    front_ = std::make_unique<HttpFrontEnd>(service, options);
    // Binding in the constructor means Port() holds the real port before the serving thread
    // starts.
    port_ = front_->Bind();
    thread_ = std::thread([this] { front_->Run(); });
}

LoopbackServer::~LoopbackServer() {
    // Stop comes first so that Run returns and the join does not wait forever.
    front_->Stop();
    thread_.join();
}

ServerProcess::ServerProcess(const std::string& dbUrl, const std::filesystem::path& folder) {
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe");
    const std::string log = (folder / "server.log").string();
    pid_ = fork();
    // In the child, stdout goes into the pipe so the parent can read the banner line, and stderr
    // is appended to server.log in the test folder.
    if (pid_ == 0) {
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        const int err = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (err >= 0) dup2(err, 2);
        // The child listens on loopback port 0 with --rate 0; if execl fails, the child leaves at
        // once with status 127.
        execl(KELVORA_SCORES_BIN, KELVORA_SCORES_BIN, "--listen", "127.0.0.1:0", "--db",
              dbUrl.c_str(), "--rate", "0", static_cast<char*>(nullptr));
        _exit(127);
    }
    // The parent closes its copy of the write end, so read reports end of file if the child dies
    // before printing.
    close(out[1]);
    // "kelvora-scores listening on http://127.0.0.1:PORT/ ..."
    std::string line;
    // The line is read one byte at a time up to the first newline, so nothing past the banner is
    // taken from the pipe.
    char ch = 0;
    while (line.find('\n') == std::string::npos && read(out[0], &ch, 1) == 1) line += ch;
    close(out[0]);
    const size_t at = line.find("127.0.0.1:");
    if (at == std::string::npos) throw std::runtime_error("the server did not start: " + line);
    port_ = std::stoi(line.substr(at + 10));
}

ServerProcess::~ServerProcess() {
    if (pid_ > 0) {
        // SIGKILL cannot be caught, and Wait reaps the child afterwards so it does not linger as a
        // zombie.
        kill(pid_, SIGKILL);
        Wait();
    }
}

void ServerProcess::Signal(int signal) { kill(pid_, signal); }

int ServerProcess::Wait() {
    int status = 0;
    if (pid_ <= 0 || waitpid(pid_, &status, 0) != pid_) return -1;
    pid_ = -1;
    // A death by signal maps to 128 plus the signal number; for example, SIGKILL (9) gives 137.
    // pid_ was cleared first, so the destructor will not signal the child again.
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

} // namespace scores::test
