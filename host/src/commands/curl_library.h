#pragma once

#include <curl/curl.h>

namespace qurel::commands {

// libcurl's entry points, resolved when the first download starts. Linking libcurl would load it and its
// TLS, SSH and LDAP libraries (with their start-up work) into every window, idle or not.
struct CurlLibrary {
    decltype(&curl_easy_init) easy_init;
    decltype(&curl_easy_setopt) easy_setopt;
    decltype(&curl_easy_perform) easy_perform;
    decltype(&curl_easy_getinfo) easy_getinfo;
    decltype(&curl_easy_cleanup) easy_cleanup;
    decltype(&curl_slist_append) slist_append;
    decltype(&curl_slist_free_all) slist_free_all;
    decltype(&curl_url) url;
    decltype(&curl_url_dup) url_dup;
    decltype(&curl_url_set) url_set;
    decltype(&curl_url_get) url_get;
    decltype(&curl_url_cleanup) url_cleanup;
    decltype(&curl_free) free;
};

// Loaded and globally initialised once, on the first call from any thread; null when libcurl cannot be
// loaded. The library stays loaded for the rest of the process.
const CurlLibrary* curl_library();

}  // namespace qurel::commands
