// kelvora-scores: the score server the game sends its scores to, and its web tables.
#include "HttpFrontEnd.h"
#include "ScoreService.h"
#include "ScoreStore.h"
#include <csignal>
#include <cstdio>
#include <cstring>
#include <pthread.h>
#include <string>
#include <thread>

namespace {

constexpr const char* kUsage =
    "usage: kelvora-scores [--listen HOST:PORT] [--db URL] [options]\n"
    "  --listen HOST:PORT   where to answer (default 127.0.0.1:8080; port 0: any free port)\n"
    "  --db URL             sqlite:PATH (default sqlite:scores.db) or postgresql://...\n"
    "  --threads N          requests answered at once (default 64)\n"
    "  --rate N             version checks and reports a minute per address (default 30; 0: off)\n"
    "  --burst N            how many of them may come at once (default 20)\n"
    "  --token-seconds N    how long a token stays good (default 600)\n"
    "  --trusted-proxy IP   take the client's address from this reverse proxy's headers\n";

// Accepts only a whole base-10 number within [low, high]. Empty text or trailing characters fail,
// so both "" and "12x" return false and leave out unchanged. An overflowing value comes back from
// strtol at its limit and fails the range test.
bool ParseInt(const char* text, int low, int high, int& out) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (!*text || *end || value < low || value > high) return false;
    out = int(value);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    scores::TListenOptions listen;
    scores::TServiceOptions service;
    std::string db = "sqlite:scores.db";
    // Every option except --help takes a value, so arguments are read in pairs.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "%s needs a value\n%s", arg.c_str(), kUsage);
            return 2;
        }
        const char* value = argv[++i];
        int number = 0;
        bool ok = true;
        // For a numeric option, the assignment inside the condition records a parse failure, and
        // the chain then falls through all later tests. The last branch turns an unknown option,
        // whose ok is still true, into a failure as well.
        if (arg == "--listen")
            ok = scores::ParseListenAddress(value, listen);
        else if (arg == "--db")
            db = value;
        else if (arg == "--threads" && (ok = ParseInt(value, 1, 1024, number)))
            listen.Threads = number;
        else if (arg == "--rate" && (ok = ParseInt(value, 0, 1'000'000, number)))
            service.RatePerMinute = number;
        else if (arg == "--burst" && (ok = ParseInt(value, 1, 1'000'000, number)))
            service.RateBurst = number;
        else if (arg == "--token-seconds" && (ok = ParseInt(value, 10, 86400, number)))
            service.TokenLifetimeSeconds = number;
        else if (arg == "--trusted-proxy")
            listen.TrustedProxy = value;
        else if (ok)
            ok = false;
        if (!ok) {
            std::fprintf(stderr, "bad option: %s %s\n%s", arg.c_str(), value, kUsage);
            return 2;
        }
    }

    // SIGTERM and SIGINT are taken by one thread that stops the server; every other thread
    // (made after this) keeps them blocked.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    // Blocked signals sent to the process stay pending until sigwait in the stopper takes them,
    // instead of ending the process.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // A write to a connection the client has closed then fails with an error instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);

    try {
        auto store = scores::OpenStore(db);
        scores::ScoreService scoreService(*store, service);
        scores::HttpFrontEnd front(scoreService, listen);
        // Bind returns the port actually bound, which differs from the requested one when port 0
        // asked for any free port.
        const int port = front.Bind();
        std::thread stopper([&] {
            int signal = 0;
            sigwait(&stopSignals, &signal);
            std::fprintf(stderr, "%s: finishing the requests under way, then stopping\n",
                         strsignal(signal));
            // Stop ends Run, which then returns to main once the requests under way are done.
            front.Stop();
        });
        // Only a sqlite URL is printed in full; any other is shown as "postgresql", so its text
        // never reaches stdout.
        std::printf("kelvora-scores listening on http://%s:%d/ (database %s, schema version %d)\n",
                    listen.Host.c_str(), port,
                    db.rfind("sqlite:", 0) == 0 ? db.c_str() : "postgresql",
                    store->SchemaVersion());
        std::fflush(stdout);
        front.Run();
        // The service is stopped only after the front end's Run has returned.
        scoreService.Stop();
        if (stopper.joinable()) {
            // Run also ends without a signal (the socket failed): wake the waiting thread.
            pthread_kill(stopper.native_handle(), SIGTERM);
            stopper.join();
        }
        std::fprintf(stderr, "stopped\n");
    } catch (const std::exception& e) {
        // Failures while opening the store, binding or running end here with exit status 1; bad
        // options end earlier with 2.
        std::fprintf(stderr, "kelvora-scores: %s\n", e.what());
        return 1;
    }
    return 0;
}
