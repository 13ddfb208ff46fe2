/*
 * Opens libcurl at run time and fills a table of its functions, completely or not at all. The
 * first call of curl_library runs the load, and its outcome is kept, so a failed load is not tried
 * again.
 */
#include "commands/curl_library.h"

#include <dlfcn.h>

namespace qurel::commands {
namespace {

constexpr const char* kSoname = "libcurl.so.4";

// The slot's type decides the cast, so a symbol gets the signature that libcurl's header declares.
template <typename Function>
bool resolve(void* library, const char* name, Function& slot) {
    slot = reinterpret_cast<Function>(dlsym(library, name));
    return slot != nullptr;
}

const CurlLibrary* load() {
    // RTLD_NOW makes unresolved references fail here rather than during a download.
    void* library = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
    if (!library) return nullptr;
    static CurlLibrary api;
    decltype(&curl_global_init) global_init = nullptr;
    const bool complete = resolve(library, "curl_global_init", global_init) &&
                          resolve(library, "curl_easy_init", api.easy_init) &&
                          resolve(library, "curl_easy_setopt", api.easy_setopt) &&
                          resolve(library, "curl_easy_perform", api.easy_perform) &&
                          resolve(library, "curl_easy_getinfo", api.easy_getinfo) &&
                          resolve(library, "curl_easy_cleanup", api.easy_cleanup) &&
                          resolve(library, "curl_slist_append", api.slist_append) &&
                          resolve(library, "curl_slist_free_all", api.slist_free_all) &&
                          resolve(library, "curl_url", api.url) && resolve(library, "curl_url_dup", api.url_dup) &&
                          resolve(library, "curl_url_set", api.url_set) &&
                          resolve(library, "curl_url_get", api.url_get) &&
                          resolve(library, "curl_url_cleanup", api.url_cleanup) &&
                          resolve(library, "curl_free", api.free);
    // The chain stops at the first missing symbol, so global_init is called only when all were
    // found. A partly filled table is never handed out, because this path returns null.
    if (!complete || global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        dlclose(library);
        return nullptr;
    }
    return &api;
}

}  // namespace

const CurlLibrary* curl_library() {
    // A function-local static: initialised exactly once even when downloads start on several threads.
    static const CurlLibrary* const loaded = load();
    return loaded;
}

}  // namespace qurel::commands
