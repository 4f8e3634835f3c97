// kelvora-scores under load on loopback: a bounded number of clients, each with one kept-alive
// connection, send reports (version check, then the report) as fast as they are answered,
// then read table pages, then search for names. Prints acknowledged reports a second, page
// views and searches a second, and the latency of each.
//   kelvora_scores_bench [--db URL] [--clients N] [--seconds S]
#include "HttpFrontEnd.h"
#include "ScoreService.h"
#include "ScoreStore.h"
#include "game/ScoreReport.h"
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <httplib.h>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct TPhase {
    // Per-thread tallies that Run merges; seconds is set only on the merged result.
    long done = 0, failed = 0;
    double seconds = 0;
    std::vector<double> latenciesMs;
};

// Skips four '|' and takes the fifth field. For example, "OK|Kelvora|1|600|TOKEN|" leaves at on
// 'T', and the substring up to the next bar is "TOKEN".
std::string TokenOf(const std::string& answer) {
    // "OK|Kelvora|1|600|TOKEN|"
    size_t at = 0;
    for (int i = 0; i < 4; ++i) at = answer.find('|', at) + 1;
    return answer.substr(at, answer.find('|', at) - at);
}

// Runs `clients` threads for `seconds`, each calling step(client, random) until the time is
// up; step returns the latency of the request it counts, or a negative value for a failure.
template <class Step> TPhase Run(int port, int clients, double seconds, Step step) {
    // One slot per client. Each thread writes only its own slot, so no locking is needed, and the
    // slots are merged only after every join.
    std::vector<TPhase> parts(static_cast<size_t>(clients));
    std::vector<std::thread> threads;
    const auto start = Clock::now();
    const auto end = start + std::chrono::duration<double>(seconds);
    for (int c = 0; c < clients; ++c) {
        // The capture by reference is sound because every thread is joined before parts, end and
        // step go out of scope.
        threads.emplace_back([&, c] {
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            client.set_connection_timeout(5);
            client.set_read_timeout(10);
            // A fixed seed per client, c·7919 + 1, makes each client send the same request
            // sequence on every run.
            std::mt19937 random(unsigned(c) * 7919u + 1);
            TPhase& mine = parts[size_t(c)];
            // Bounded by count as well as by time.
            for (int i = 0; i < 1'000'000 && Clock::now() < end; ++i) {
                const double ms = step(client, random, c, i);
                if (ms < 0) {
                    ++mine.failed;
                } else {
                    ++mine.done;
                    mine.latenciesMs.push_back(ms);
                }
            }
        });
    }
    for (auto& t : threads) t.join();
    TPhase all;
    // Elapsed time runs to after the last join, so a request still answering after the end time
    // lengthens the phase.
    all.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    for (auto& p : parts) {
        all.done += p.done;
        all.failed += p.failed;
        all.latenciesMs.insert(all.latenciesMs.end(), p.latenciesMs.begin(), p.latenciesMs.end());
    }
    // Sorted once here so Percentile can index directly.
    std::sort(all.latenciesMs.begin(), all.latenciesMs.end());
    return all;
}

// Takes index floor(p·n), clamped to n − 1. For example, with n = 200, p 0.99 gives index 198 and
// p 0.5 gives 100. An empty list gives 0.
double Percentile(const std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0;
    return sorted[std::min(sorted.size() - 1, size_t(p * double(sorted.size())))];
}

void Print(const char* what, const TPhase& p) {
    // The rate counts only successful requests; failed ones add neither to the rate nor to the
    // latencies.
    std::printf("%-32s %9.0f /s   p50 %6.2f ms   p99 %6.2f ms   (%ld in %.1f s, %ld failed)\n",
                what, double(p.done) / p.seconds, Percentile(p.latenciesMs, 0.50),
                Percentile(p.latenciesMs, 0.99), p.done, p.seconds, p.failed);
}

double Since(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

} // namespace

int main(int argc, char** argv) {
    std::string db;
    int clients = 64;
    double seconds = 10;
    // Arguments are read as flag-value pairs. A flag with no value after it is ignored, and an
    // unknown flag skips its value. Clients and seconds are raised to at least 1.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--db")
            db = argv[i + 1];
        else if (arg == "--clients")
            clients = std::max(1, std::atoi(argv[i + 1]));
        else if (arg == "--seconds")
            seconds = std::max(1.0, std::atof(argv[i + 1]));
    }
    // The process id in the name keeps concurrent runs apart. The folder is made only when no --db
    // is given.
    const auto folder = std::filesystem::temp_directory_path() /
                        ("kelvora_scores_bench_" + std::to_string(getpid()));
    if (db.empty()) {
        std::filesystem::create_directories(folder);
        db = "sqlite:" + (folder / "scores.db").string();
    }

    auto store = scores::OpenStore(db);
    scores::TServiceOptions options;
    options.RatePerMinute = 0; // every client comes from 127.0.0.1
    scores::ScoreService service(*store, options);
    scores::TListenOptions listen;
    // Port 0 is asked for, and clients connect to whatever port Bind returns. One server thread
    // per client matches the one kept-alive connection each client holds.
    listen.Port = 0;
    listen.Threads = clients;
    scores::HttpFrontEnd front(service, listen);
    const int port = front.Bind();
    // The server loop runs on its own thread until Stop.
    std::thread server([&] { front.Run(); });
    std::printf("%s, %d clients, %.0f s a phase, on %u cores\n", db.c_str(), clients, seconds,
                std::thread::hardware_concurrency());

    // Only the report request is timed. The version check before it fetches a fresh token each
    // time, so it takes phase time but stays out of the latency. Either request failing counts as
    // one failure.
    const TPhase reports = Run(
        port, clients, seconds, [](httplib::Client& client, std::mt19937& random, int c, int i) {
            auto version = client.Get("/cgi/version.pl?version&prg=Kelvora");
            if (!version || version->status != 200) return -1.0;
            TScoreReport r;
            r.Type = int(random() % 3);
            // Names are unique per client and step, as in "Bench 3.41".
            r.Name = "Bench " + std::to_string(c) + "." + std::to_string(i);
            r.Score = int(random() % 100000);
            r.Country = "Loopback";
            r.Token = TokenOf(version->body);
            const std::string target =
                "/cgi/version.pl?hs&prg=Kelvora&inf=" + ScoreReport::Encode(ScoreReport::Build(r));
            const auto start = Clock::now();
            auto answer = client.Get(target);
            if (!answer || answer->status != 200) return -1.0;
            return Since(start);
        });
    Print("acknowledged reports", reports);

    // The empty first entry leaves the period out; page numbers run from 1 to 5.
    const char* periods[] = {"", "&period=week", "&period=today"};
    const TPhase pages =
        Run(port, clients, seconds, [&](httplib::Client& client, std::mt19937& random, int, int) {
            const std::string target =
                "/cgi/version.pl?prg=Kelvora&show&type=" + std::to_string(random() % 3) +
                periods[random() % 3] + "&page=" + std::to_string(1 + random() % 5);
            const auto start = Clock::now();
            auto answer = client.Get(target);
            if (!answer || answer->status != 200) return -1.0;
            return Since(start);
        });
    Print("page views", pages);

    // A search is read from the database every time it is new: a name found anywhere in a
    // table has its rank counted.
    const TPhase searches =
        Run(port, clients, seconds, [&](httplib::Client& client, std::mt19937& random, int, int) {
            // A random client and a number below 1000 make most queries differ from earlier ones.
            const std::string target =
                "/cgi/version.pl?prg=Kelvora&show&type=" + std::to_string(random() % 3) +
                "&q=bench+" + std::to_string(random() % clients) + "." +
                std::to_string(random() % 1000);
            const auto start = Clock::now();
            auto answer = client.Get(target);
            if (!answer || answer->status != 200) return -1.0;
            return Since(start);
        });
    Print("searches (new each time)", searches);

    // Teardown order: stop the front end and join its thread, stop the service, then release the
    // store before removing the folder that holds its file. Errors in that removal are ignored.
    front.Stop();
    server.join();
    service.Stop();
    store.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return 0;
}
