#pragma once
#include "RateLimiter.h"
#include "ReportWriter.h"
#include "ScoreStore.h"
#include "TokenIssuer.h"
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace scores {

struct TServiceOptions {
    int64_t TokenLifetimeSeconds = 600;
    // Tokens and reports together, per client address; 0 turns the limit off.
    int RatePerMinute = 30;
    int RateBurst = 20;
    // How long a rendered table may be served again while no report arrived at this process,
    // when other processes write to the same database (PostgreSQL) and may have stored one.
    int64_t PageCacheMs = 1000;
    // Unix seconds; the tests move it.
    std::function<int64_t()> Now;
    // One line a call, without a newline; stderr by default.
    std::function<void(const std::string&)> Log;
};

struct TRequest {
    std::string Target;  // as sent: "/cgi/version.pl?hs&prg=Kelvora&inf=..."
    std::string Address; // the client's address
};

struct TResponse {
    int Status = 200;
    std::string ContentType = "text/plain; charset=utf-8";
    std::string Body;
    std::string Location; // for a redirect
};

// The game's score protocol and the web tables, without the HTTP transport: the version
// check hands out tokens, a report is decoded with the game's own codec, checked and stored,
// and the tables are rendered. Safe to call from many threads at once.
class ScoreService {
public:
    ScoreService(ScoreStore& store, TServiceOptions options);
    ~ScoreService();

    TResponse Handle(const TRequest& request);
    // Answers the reports already handed in, then refuses new ones (503).
    void Stop();

private:
    TResponse Version(const TRequest& request);
    TResponse Report(const TRequest& request, const std::string& letters);
    TResponse Show(const TRequest& request, const class QueryString& query);
    TResponse Refuse(const TRequest& request, int status, const std::string& why);
    int64_t NowMs() const;

    ScoreStore& store_;
    TServiceOptions options_;
    TokenIssuer tokens_;
    RateLimiter limiter_;
    ReportWriter writer_;

    struct TCached {
        uint64_t generation = 0;
        int64_t madeMs = 0;
        std::shared_ptr<const TResponse> response;
        bool refreshing = false; // a request is reading it again
    };
    std::mutex cacheMutex_;
    uint64_t generation_ = 0; // moves on with every stored report
    std::map<std::string, TCached> cache_;
};

// The start of today and of this week (Monday) in the server's local time.
int64_t PeriodStart(TPeriod period, int64_t now);

} // namespace scores
