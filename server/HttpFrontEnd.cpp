#include "HttpFrontEnd.h"
#include "ScoreService.h"
#include <chrono>
#include <cstdio>
#include <httplib.h>
#include <stdexcept>
#include <sys/socket.h>
#include <thread>

namespace scores {

namespace {

// Set by the route handler, read by the logger right after it on the same thread, so that
// requests cpp-httplib refused itself (a target too long, a bad request line) are logged too.
thread_local bool tAnswered = false;

constexpr size_t kMaxBody = 4096;
constexpr int kBacklog = 1024;

std::string ClientAddress(const httplib::Request& req, const std::string& trustedProxy) {
    if (trustedProxy.empty() || req.remote_addr != trustedProxy) return req.remote_addr;
    if (req.has_header("X-Real-IP")) return req.get_header_value("X-Real-IP");
    std::string forwarded = req.get_header_value("X-Forwarded-For");
    const size_t comma = forwarded.rfind(',');
    if (comma != std::string::npos) forwarded = forwarded.substr(comma + 1);
    while (!forwarded.empty() && forwarded.front() == ' ') forwarded.erase(0, 1);
    return forwarded.empty() ? req.remote_addr : forwarded;
}

} // namespace

bool ParseListenAddress(const std::string& text, TListenOptions& out) {
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos) return false;
    std::string host = text.substr(0, colon);
    const std::string port = text.substr(colon + 1);
    if (port.empty() || port.size() > 5 ||
        port.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const int value = std::stoi(port);
    if (value > 65535) return false;
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    else if (host.find(':') != std::string::npos)
        return false;
    out.Host = host.empty() ? "0.0.0.0" : host;
    out.Port = value;
    return true;
}

HttpFrontEnd::HttpFrontEnd(ScoreService& service, TListenOptions options)
    : service_(service), options_(std::move(options)),
      server_(std::make_unique<httplib::Server>()) {
    httplib::Server& s = *server_;
    const int threads = options_.Threads > 0 ? options_.Threads : 1;
    s.new_task_queue = [threads] { return new httplib::ThreadPool(size_t(threads)); };
    s.set_payload_max_length(kMaxBody);
    // Answers are small and written in pieces; without this they wait for delayed ACKs.
    s.set_tcp_nodelay(true);
    s.set_socket_options([this](socket_t sock) {
        httplib::default_socket_options(sock);
        listener_ = sock;
    });
    s.set_read_timeout(5, 0);
    s.set_write_timeout(5, 0);
    s.set_keep_alive_timeout(2);
    s.set_keep_alive_max_count(1000);
    s.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
        tAnswered = true;
        TRequest request;
        request.Target = req.target;
        request.Address = ClientAddress(req, options_.TrustedProxy);
        const TResponse r = service_.Handle(request);
        res.status = r.Status;
        if (!r.Location.empty()) res.set_header("Location", r.Location);
        res.set_header("X-Content-Type-Options", "nosniff");
        if (r.ContentType.rfind("text/html", 0) == 0)
            res.set_header("Content-Security-Policy",
                           "default-src 'none'; style-src 'unsafe-inline'; form-action 'self'; "
                           "frame-ancestors 'none'");
        else if (r.ContentType == "application/json")
            res.set_header("Access-Control-Allow-Origin", "*"); // for other sites' pages
        res.set_content(r.Body, r.ContentType.c_str());
    });
    if (!options_.Log)
        options_.Log = [](const std::string& line) { fprintf(stderr, "%s\n", line.c_str()); };
    s.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
        if (!tAnswered && res.status >= 400) {
            std::string line = std::to_string(res.status) + " " +
                               (req.remote_addr.empty() ? "-" : req.remote_addr) + " refused " +
                               req.method.substr(0, 16) + " " + req.target.substr(0, 200);
            for (char& ch : line)
                if (static_cast<unsigned char>(ch) < 0x20 || static_cast<unsigned char>(ch) >= 0x7F)
                    ch = '?';
            options_.Log(line);
        }
        tAnswered = false;
    });
}

HttpFrontEnd::~HttpFrontEnd() = default;

int HttpFrontEnd::Bind() {
    int port = options_.Port;
    if (port == 0)
        port = server_->bind_to_any_port(options_.Host);
    else if (!server_->bind_to_port(options_.Host, port))
        port = -1;
    if (port < 0)
        throw std::runtime_error("cannot listen on " + options_.Host + ":" +
                                 std::to_string(options_.Port));
    // cpp-httplib listens with a backlog of 5: many clients connecting at once would see their
    // connections dropped and retried seconds later. Listening again only sets the backlog.
    if (listener_ >= 0) ::listen(listener_, kBacklog);
    return port;
}

void HttpFrontEnd::Run() {
    server_->listen_after_bind();
    finished_ = true;
}

void HttpFrontEnd::Stop() {
    // A stop that comes between Bind and Run would find nothing to stop yet.
    while (!server_->is_running() && !finished_)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    server_->stop();
}

} // namespace scores
