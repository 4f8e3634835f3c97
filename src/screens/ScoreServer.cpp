/*
 * Validates the score server address, the first line of a settings file, and builds request URLs
 * from it. A name, an IPv4 address or a bracketed IPv6 address, each with an optional port, is
 * accepted. Anything else makes LoadScoreServer keep the default address.
 */
#include "screens/ScoreServer.h"
#include "game/BitCodec.h"
#include <cctype>
#include <fstream>

namespace {

bool HostChar(char ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
           ch == '.' || ch == '-' || ch == '_';
}

bool ValidPort(std::string_view port) {
    // The five-digit limit keeps long digit strings away from ParseDecimal; "0" and "65536" still
    // fail the range check.
    if (port.empty() || port.size() > 5) return false;
    for (char ch : port)
        if (ch < '0' || ch > '9') return false;
    const auto value = BitCodec::ParseDecimal(port);
    return value && *value >= 1 && *value <= 65535;
}

} // namespace

std::string TScoreServer::Url(std::string_view pathAndQuery) const {
    return "http://" + Address + std::string(pathAndQuery);
}

std::optional<std::string> ParseServerAddress(std::string_view text) {
    // Only the first line counts; the rest of the file is ignored.
    text = text.substr(0, text.find('\n'));
    auto blank = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    if (text.empty() || text.size() > 255) return std::nullopt;

    std::string_view host = text, port;
    // Inside brackets only hex digits, ':' and '.' are allowed, and "[]" is rejected. "[::1]:8080"
    // passes, and so does "[::1]" without a port.
    if (text.front() == '[') {
        const size_t close = text.find(']');
        if (close == std::string_view::npos || close == 1) return std::nullopt;
        for (char ch : text.substr(1, close - 1))
            if (!(ch == ':' || ch == '.' || std::isxdigit(static_cast<unsigned char>(ch))))
                return std::nullopt;
        host = text.substr(0, close + 1);
        std::string_view rest = text.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') return std::nullopt;
            port = rest.substr(1);
            if (!ValidPort(port)) return std::nullopt;
        }
        return std::string(text);
    }
    // The first colon splits host from port, so "a:b:c" gives the port "b:c", which ValidPort
    // rejects.
    const size_t colon = text.find(':');
    if (colon != std::string_view::npos) {
        host = text.substr(0, colon);
        port = text.substr(colon + 1);
        if (!ValidPort(port)) return std::nullopt;
    }
    if (host.empty()) return std::nullopt;
    for (char ch : host)
        if (!HostChar(ch)) return std::nullopt;
    return std::string(text);
}

TScoreServer LoadScoreServer(const std::string& path) {
    TScoreServer server;
    std::ifstream file(path, std::ios::binary);
    // An unopenable file or an invalid first line leaves the default address.
    if (!file) return server;
    std::string line;
    std::getline(file, line);
    if (auto address = ParseServerAddress(line)) server.Address = *address;
    return server;
}
