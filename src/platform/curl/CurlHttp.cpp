/*
 * Fetches a URL with one reused libcurl easy handle. Get makes the handle on first use through the
 * lazily loaded library, resets its options, sets this request's options and gathers the body
 * through Collect. A transport failure gives ok false with an error text and no body; any HTTP
 * status, error statuses included, gives ok true with that status.
 */
#include "platform/curl/CurlHttp.h"
#include "platform/curl/CurlLibrary.h"

namespace platform::curl {

namespace {

// Answers beyond this are not what the score server sends; the request is cut off.
constexpr size_t kMaxBody = 1 << 20;

// libcurl calls this for each received chunk, with user pointing at response.body and size * count
// as the chunk length. For example, 1000 bytes already held plus a 1048000-byte chunk exceeds
// 1048576, so none of that chunk is kept.
size_t Collect(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<std::string*>(user);
    const size_t bytes = size * count;
    if (body->size() + bytes > kMaxBody) return 0; // makes libcurl fail the transfer
    body->append(data, bytes);
    return bytes;
}

} // namespace

CurlHttp::CurlHttp() = default;

CurlHttp::~CurlHttp() {
    if (handle_) Curl()->easy_cleanup(static_cast<CURL*>(handle_));
}

HttpResponse CurlHttp::Get(const std::string& url, const HttpTimeouts& timeouts) {
    HttpResponse response;
    const CurlLibrary* lib = Curl();
    // A failed easy_init leaves handle_ null, so the next Get tries again.
    if (lib && !handle_) handle_ = lib->easy_init();
    CURL* curl = static_cast<CURL*>(handle_);
    if (!curl) {
        response.error = "no HTTP client";
        return response;
    }
    // Options stay on an easy handle between transfers; the reset drops those of the previous
    // call, including its pointer to a body string that no longer exists.
    lib->easy_reset(curl);
    char message[CURL_ERROR_SIZE] = {};
    lib->easy_setopt(curl, CURLOPT_URL, url.c_str());
    lib->easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    lib->easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    lib->easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeouts.connectMs);
    lib->easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeouts.totalMs);
    // Time-outs by signal are not safe in a program with other threads (the sound system).
    lib->easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    lib->easy_setopt(curl, CURLOPT_USERAGENT, "Kelvora");
    lib->easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
    lib->easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    lib->easy_setopt(curl, CURLOPT_WRITEDATA, &response.body);
    const CURLcode code = lib->easy_perform(curl);
    if (code != CURLE_OK) {
        // Partial data from a failed transfer is dropped, and libcurl's detailed message is
        // preferred over the generic text for the code.
        response.body.clear();
        response.error = message[0] ? message : lib->easy_strerror(code);
        return response;
    }
    long status = 0;
    lib->easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    response.ok = true;
    response.status = int(status);
    return response;
}

} // namespace platform::curl
