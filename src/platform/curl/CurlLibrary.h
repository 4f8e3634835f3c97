#pragma once
#include <curl/curl.h>

namespace platform::curl {

// libcurl, opened the first time a request is made rather than when the program starts: it
// brings two dozen libraries (TLS, Kerberos, LDAP, ...) that most runs never need.
struct CurlLibrary {
    decltype(&curl_global_init) global_init;
    decltype(&curl_easy_init) easy_init;
    decltype(&curl_easy_cleanup) easy_cleanup;
    decltype(&curl_easy_reset) easy_reset;
    decltype(&curl_easy_setopt) easy_setopt;
    decltype(&curl_easy_perform) easy_perform;
    decltype(&curl_easy_getinfo) easy_getinfo;
    decltype(&curl_easy_strerror) easy_strerror;
};

// The library's functions, loaded and globally initialised on the first call; none when it is
// not installed. Stays loaded for the rest of the run.
const CurlLibrary* Curl();

} // namespace platform::curl
