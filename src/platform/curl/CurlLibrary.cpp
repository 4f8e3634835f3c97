/*
 * Opens libcurl at run time with dlopen, resolves its entry points into a CurlLibrary and runs the
 * global initialisation. Curl runs Load once through call_once; later calls only return the cached
 * result, so a failed load is not retried.
 */
#include "platform/curl/CurlLibrary.h"
#include <dlfcn.h>
#include <mutex>

namespace platform::curl {
namespace {

template <typename F>
bool Take(void* object, const char* name, F& fn) {
    // dlsym yields a void*, and the cast gives it the exact function pointer type declared in
    // curl.h.
    fn = reinterpret_cast<F>(dlsym(object, name));
    return fn != nullptr;
}

bool Load(CurlLibrary& c) {
    void* object = nullptr;
    // The OpenSSL build first; a system may have only the GnuTLS one.
    for (const char* name : {"libcurl.so.4", "libcurl-gnutls.so.4"})
        if ((object = dlopen(name, RTLD_NOW | RTLD_LOCAL))) break;
    if (!object) return false;
    const bool ok = Take(object, "curl_global_init", c.global_init) &&
                    Take(object, "curl_easy_init", c.easy_init) &&
                    Take(object, "curl_easy_cleanup", c.easy_cleanup) &&
                    Take(object, "curl_easy_reset", c.easy_reset) &&
                    Take(object, "curl_easy_setopt", c.easy_setopt) &&
                    Take(object, "curl_easy_perform", c.easy_perform) &&
                    Take(object, "curl_easy_getinfo", c.easy_getinfo) &&
                    Take(object, "curl_easy_strerror", c.easy_strerror);
    // The && chain stops at the first missing symbol, so global_init runs only when every pointer
    // was found.
    return ok && c.global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
}

} // namespace

const CurlLibrary* Curl() {
    static CurlLibrary library{};
    static bool ok = false;
    static std::once_flag once;
    std::call_once(once, [] { ok = Load(library); });
    return ok ? &library : nullptr;
}

} // namespace platform::curl
