/*
 * Turns each request target into a response for the game's score protocol and the web tables.
 * Handle routes by path and query: the version check issues a token, a report is decoded, checked
 * against its token and handed to writer_, and a show request renders a table page. Stored reports
 * and cached pages share a generation counter under cacheMutex_: each stored report advances it,
 * which makes every cached page stale at once. Every refusal goes through Refuse, so each rejected
 * request leaves exactly one log line.
 */
#include "ScoreService.h"
#include "QueryString.h"
#include "ReportCheck.h"
#include "TablePage.h"
#include "WebText.h"
#include "game/ScoreReport.h"
#include "platform/Cp1252.h"
#include <chrono>
#include <cstdio>
#include <ctime>

namespace scores {

namespace {

// A game report is about 250 letters; far more is not from the game.
constexpr size_t kMaxReportLetters = 2048;
constexpr size_t kMaxSearchBytes = 64;
constexpr size_t kMaxCacheEntries = 4096;

TResponse Text(int status, std::string body) {
    TResponse r;
    r.Status = status;
    r.Body = std::move(body);
    return r;
}

// Keeps only printable ASCII, so request text cannot put control bytes or line breaks into the
// log. At most max bytes are kept, every other byte becomes '?', and "..." marks a cut: "a\nb"
// gives "a?b".
std::string Printable(std::string_view text, size_t max) {
    std::string out;
    for (char ch : text.substr(0, max)) {
        const auto byte = static_cast<unsigned char>(ch);
        out += byte >= 0x20 && byte < 0x7F ? ch : '?';
    }
    if (text.size() > max) out += "...";
    return out;
}

// Fills in the clock and the log only where the caller left them empty, so tests can supply their
// own.
TServiceOptions WithDefaults(TServiceOptions options) {
    if (!options.Now) options.Now = [] { return int64_t(std::time(nullptr)); };
    // One call a line, so that lines from many threads do not interleave.
    if (!options.Log)
        options.Log = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
    return options;
}

} // namespace

// Local midnight of today, or of this week's Monday; AllTime has no lower bound, so INT64_MIN lets
// every score through.
int64_t PeriodStart(TPeriod period, int64_t now) {
    if (period == TPeriod::AllTime) return INT64_MIN;
    const time_t t = time_t(now);
    std::tm parts{};
    localtime_r(&t, &parts);
    // tm_wday counts from Sunday as 0, so (tm_wday + 6) % 7 is the days since Monday: Sunday gives
    // 6, Wednesday 2. mktime carries a day count below 1 back into the previous month.
    if (period == TPeriod::Week) parts.tm_mday -= (parts.tm_wday + 6) % 7; // back to Monday
    parts.tm_hour = parts.tm_min = parts.tm_sec = 0;
    // Lets mktime decide whether daylight saving applies at midnight, which can differ from the
    // current time.
    parts.tm_isdst = -1;
    return int64_t(std::mktime(&parts));
}

// tokens_, limiter_ and writer_ are declared after options_, so they read the copy that
// WithDefaults has already completed.
ScoreService::ScoreService(ScoreStore& store, TServiceOptions options)
    : store_(store), options_(WithDefaults(std::move(options))),
      tokens_(store.TokenSecret(), options_.TokenLifetimeSeconds),
      limiter_(options_.RatePerMinute, options_.RateBurst),
      writer_(store, options_.Log, options_.Now) {}

ScoreService::~ScoreService() { Stop(); }

void ScoreService::Stop() { writer_.Stop(); }

// Monotonic milliseconds for rate limits and cache ages, unaffected by wall-clock changes or by
// the Now option.
int64_t ScoreService::NowMs() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

TResponse ScoreService::Refuse(const TRequest& request, int status, const std::string& why) {
    options_.Log(std::to_string(status) + " " + Printable(request.Address, 64) + " " + why + ": " +
                 Printable(request.Target, 200));
    return Text(status, why + "\n");
}

TResponse ScoreService::Handle(const TRequest& request) {
    const auto [path, queryText] = SplitTarget(request.Target);
    if (path == "/" || path == "/index.html") {
        TResponse r = Text(302, "");
        r.Location = std::string(ScoreReport::ScriptPath) +
                     "?prg=" + std::string(ScoreReport::ProgramName) + "&show&type=0";
        return r;
    }
    if (path == "/healthz") return Text(200, "ok\n");
    if (path != ScoreReport::ScriptPath) return Refuse(request, 404, "no such page");
    const auto query = QueryString::Parse(queryText);
    if (!query) return Refuse(request, 400, "malformed query");
    // An absent prg also compares unequal, so it is refused with 404.
    if (query->Get("prg") != std::string(ScoreReport::ProgramName))
        return Refuse(request, 404, "unknown program");
    // show is tested first, so a query that has several of show, version and hs is treated as a
    // table request.
    if (query->Has("show")) return Show(request, *query);
    if (query->Has("version")) return Version(request);
    if (query->Has("hs")) {
        const auto letters = query->Get("inf");
        if (!letters || letters->empty()) return Refuse(request, 400, "report without inf");
        return Report(request, *letters);
    }
    return Refuse(request, 400, "no version, hs or show");
}

TResponse ScoreService::Version(const TRequest& request) {
    // Token requests and reports share one limiter per client address, so asking for tokens counts
    // against sending scores.
    if (!limiter_.Allow(request.Address, NowMs())) return Refuse(request, 429, "too many requests");
    // The game takes the fifth field; the trailing '|' ends it.
    return Text(200, "OK|" + std::string(ScoreReport::ProgramName) + "|1|" +
                         std::to_string(tokens_.Lifetime()) + "|" + tokens_.Issue(options_.Now()) +
                         "|");
}

// The cheap checks run first: rate limit, then length before decoding, then the report's fields,
// then the token; the database comes last.
TResponse ScoreService::Report(const TRequest& request, const std::string& letters) {
    if (!limiter_.Allow(request.Address, NowMs())) return Refuse(request, 429, "too many requests");
    if (letters.size() > kMaxReportLetters) return Refuse(request, 413, "report too long");
    const auto report = ScoreReport::Decode(letters);
    if (!report) return Refuse(request, 400, "report does not decode");
    if (const auto problem = ReportProblem(*report)) return Refuse(request, 400, *problem);
    const int64_t now = options_.Now();
    TokenIssuer::TChecked token;
    // Check fills token only when it is good; its nonce lets the store refuse a second report made
    // with the same token.
    switch (tokens_.Check(report->Token, now, token)) {
    case TokenIssuer::TVerdict::Unknown:
        return Refuse(request, 403, "unknown token");
    case TokenIssuer::TVerdict::Expired:
        return Refuse(request, 403, "expired token");
    case TokenIssuer::TVerdict::Good:
        break;
    }
    TNewScore score;
    score.Type = report->Type;
    score.Name = report->Name;
    score.Country = report->Country;
    score.Score = report->Score;
    score.At = now;
    score.Address = request.Address;
    score.Nonce = token.Nonce;
    score.TokenExpires = token.Expires;
    switch (writer_.Write(std::move(score))) {
    case ReportWriter::TResult::Stored: {
        // Advancing the generation under the cache lock makes every page cached before this report
        // stale for the next Show.
        std::lock_guard lock(cacheMutex_);
        ++generation_;
        return Text(200, "OK\n");
    }
    case ReportWriter::TResult::TokenUsed:
        return Refuse(request, 403, "token already used");
    case ReportWriter::TResult::Stopped:
        return Refuse(request, 503, "server stopping");
    case ReportWriter::TResult::Failed:
        break;
    }
    return Refuse(request, 503, "database unavailable");
}

TResponse ScoreService::Show(const TRequest& request, const QueryString& query) {
    TTableView view;
    // type must be exactly "0", "1" or "2", so type[0] - '0' is the difficulty.
    const auto type = query.Get("type").value_or("0");
    if (type != "0" && type != "1" && type != "2")
        return Refuse(request, 400, "unknown difficulty");
    view.Type = type[0] - '0';
    const auto period = PeriodFromName(query.Get("period").value_or("all"));
    if (!period) return Refuse(request, 400, "unknown period");
    view.Period = *period;
    const std::string search = query.Get("q").value_or("");
    if (search.size() > kMaxSearchBytes) return Refuse(request, 400, "search too long");
    // Browsers send UTF-8; what cannot be a name's letter becomes '?' and matches nothing.
    view.Search = DisplayText(platform::Utf8ToCp1252(search));
    const std::string pageText = query.Get("page").value_or("1");
    int page = 0;
    // Any character other than a digit, a sign included, is refused. The bound is tested before
    // each multiply, so page never exceeds 10,000,009. "123" gives 1, 12, 123; an empty "page="
    // gives 0 and is refused below.
    for (char ch : pageText) {
        if (ch < '0' || ch > '9' || page > 1'000'000) return Refuse(request, 400, "bad page");
        page = page * 10 + (ch - '0');
    }
    if (page < 1) return Refuse(request, 400, "bad page");
    const auto format = query.Get("format").value_or("html");
    if (format != "html" && format != "json") return Refuse(request, 400, "unknown format");

    TTableQuery q;
    q.Type = view.Type;
    // The period start is worked out on each request and is part of the key, so a new day or week
    // gives new cache entries.
    q.Since = PeriodStart(view.Period, options_.Now());
    q.NameKey = SearchKeyOfUtf8(search);
    q.Page = page;
    const std::string key = std::to_string(q.Type) + "|" + std::to_string(q.Since) + "|" +
                            std::to_string(q.Page) + "|" + format + "|" + view.Search;
    const int64_t nowMs = NowMs();
    // Read before the table, so a report stored during the read leaves this page under an older
    // generation and the next request reads again.
    uint64_t generation = 0;
    {
        std::lock_guard lock(cacheMutex_);
        generation = generation_;
        const auto hit = cache_.find(key);
        if (hit != cache_.end() && hit->second.generation == generation) {
            TCached& cached = hit->second;
            // With a single writer the generation alone shows that a page is current; otherwise
            // another process may have stored a report, so pages also expire after PageCacheMs.
            if (store_.OnlyWriter() || nowMs - cached.madeMs < options_.PageCacheMs)
                return *cached.response;
            // Old only by time: one request reads the table again, the others meanwhile get
            // what it was a moment ago instead of all asking the database at once.
            if (cached.refreshing) return *cached.response;
            cached.refreshing = true;
        }
    }
    try {
        view.Page = store_.Table(q);
    } catch (const std::exception& e) {
        options_.Log(std::string("reading a table failed: ") + e.what());
        std::lock_guard lock(cacheMutex_);
        // Clears the flag so a later request tries again; otherwise the old page would be served
        // until the generation moved on.
        if (const auto hit = cache_.find(key); hit != cache_.end()) hit->second.refreshing = false;
        return Text(503, "database unavailable\n");
    }
    auto response = std::make_shared<TResponse>();
    if (format == "json") {
        response->ContentType = "application/json";
        response->Body = TableJson(view);
    } else {
        response->ContentType = "text/html; charset=utf-8";
        response->Body = TableHtml(view);
    }
    std::lock_guard lock(cacheMutex_);
    // Emptying the whole map at the cap bounds it without tracking which entries are used.
    if (cache_.size() >= kMaxCacheEntries) cache_.clear();
    cache_[key] = {generation, nowMs, response, false};
    return *response;
}

} // namespace scores
