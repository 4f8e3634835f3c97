#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace httplib {
class Server;
}

namespace scores {

class ScoreService;

struct TListenOptions {
    std::string Host = "127.0.0.1";
    int Port = 8080; // 0: any free port (tests, the benchmark)
    int Threads = 64;
    // A reverse proxy at this address passes the client's address in X-Real-IP or
    // X-Forwarded-For; from anyone else those headers are ignored.
    std::string TrustedProxy;
    // Requests refused before they reach the service; one line a call, stderr by default.
    std::function<void(const std::string&)> Log;
};

// The HTTP side: cpp-httplib's thread pool calls the service for every GET, with limits on
// what a request may hold and how long a client may take.
class HttpFrontEnd {
public:
    HttpFrontEnd(ScoreService& service, TListenOptions options);
    ~HttpFrontEnd();
    HttpFrontEnd(const HttpFrontEnd&) = delete;
    HttpFrontEnd& operator=(const HttpFrontEnd&) = delete;

    // Binds the listening socket; returns the port, or throws when the address is taken.
    int Bind();
    // Serves until Stop; requests being answered then are finished first.
    void Run();
    // From any thread.
    void Stop();

private:
    ScoreService& service_;
    TListenOptions options_;
    std::unique_ptr<httplib::Server> server_;
    std::atomic<bool> finished_{false};
    int listener_ = -1; // the listening socket, as cpp-httplib made it
};

// "HOST:PORT", "[V6]:PORT" or ":PORT"; nothing when it is not one.
bool ParseListenAddress(const std::string& text, TListenOptions& out);

} // namespace scores
