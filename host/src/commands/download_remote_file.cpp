/*
 * Fetches an http or https address into memory with libcurl and follows redirects itself, one
 * exchange per hop. Each hop gives the shared easy handle its own address, proxy and remaining
 * time; the header callback then decides whether the body is wanted and the body callback collects
 * it. Both record their verdict in the Exchange and stop a transfer by returning 0, so those flags
 * must be read before the CURLcode. Failures return as a fixed Chinese text, followed by a detail
 * where there is one.
 */
#include "commands/download_remote_file.h"

#include "commands/curl_library.h"
#include "commands/http_status_phrases.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>

namespace qurel::commands {
namespace {

constexpr std::string_view kNotHttpAddress = "文件地址不是有效的 HTTP 地址";
constexpr std::string_view kCannotConnect = "无法连接简历文件服务：";
constexpr std::string_view kServiceAnswered = "简历文件服务返回 ";
constexpr std::string_view kCannotRead = "读取简历文件失败：";
constexpr std::string_view kTooLarge = "简历文件超过 20MB";

constexpr int kMaxRedirects = 10;
// Spaces and non-ASCII characters are percent-encoded, as browsers do.
constexpr unsigned kParseFlags = CURLU_ALLOW_SPACE | CURLU_URLENCODE;

// Only reached once download_remote_file has loaded the library.
const CurlLibrary& curl() { return *curl_library(); }

// This and the next three deleters go through the loaded table, as libcurl is not linked.
struct EasyDeleter {
    void operator()(CURL* easy) const { curl().easy_cleanup(easy); }
};
struct UrlDeleter {
    void operator()(CURLU* url) const { curl().url_cleanup(url); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl().slist_free_all(list); }
};
struct CurlTextDeleter {
    void operator()(char* text) const { curl().free(text); }
};
using Easy = std::unique_ptr<CURL, EasyDeleter>;
using Url = std::unique_ptr<CURLU, UrlDeleter>;
using HeaderList = std::unique_ptr<curl_slist, ListDeleter>;
using CurlText = std::unique_ptr<char, CurlTextDeleter>;

DownloadResult fail(std::string_view head, std::string_view tail = {}) {
    std::string text(head);
    text += tail;
    return DownloadResult::failure(std::move(text));
}

std::string with_address(std::string_view kind, std::string_view address) {
    std::string text(kind);
    text += " for url (";
    text += address;
    text += ')';
    return text;
}

// Case-sensitive, so an upper-case scheme is refused before libcurl is loaded.
bool has_http_prefix(const std::string& url) {
    return url.starts_with("http://") || url.starts_with("https://");
}

// With a base, the text is set on a duplicate of it, so libcurl resolves relative addresses: "z"
// against the path /x/y gives /x/z. The base itself stays unchanged; null means the text could not
// be parsed.
Url parse_address(const char* text, CURLU* base = nullptr) {
    Url url(base ? curl().url_dup(base) : curl().url());
    if (!url || curl().url_set(url.get(), CURLUPART_URL, text, kParseFlags) != CURLUE_OK) return nullptr;
    return url;
}

// Copies libcurl's text and frees the original; a missing part gives an empty string.
std::string part(CURLU* url, CURLUPart which) {
    char* raw = nullptr;
    if (curl().url_get(url, which, &raw, 0) != CURLUE_OK) return {};
    CurlText text(raw);
    return text.get();
}

// The address as shown in messages: the credentials never leave the request.
std::string shown_address(CURLU* url) {
    // Works on a duplicate because the request still needs the user and password; setting a part
    // to null removes it.
    Url copy(curl().url_dup(url));
    if (!copy) return {};
    curl().url_set(copy.get(), CURLUPART_USER, nullptr, 0);
    curl().url_set(copy.get(), CURLUPART_PASSWORD, nullptr, 0);
    return part(copy.get(), CURLUPART_URL);
}

// A variable that is set but empty counts as unset, so an empty https_proxy lets ALL_PROXY apply.
std::string first_set(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        const char* value = std::getenv(name);
        if (value && *value) return value;
    }
    return {};
}

// libcurl skips upper-case HTTP_PROXY, so the proxy is chosen here for every hop.
std::string proxy_for(const std::string& scheme) {
    if (scheme == "https") return first_set({"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"});
    return first_set({"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"});
}

// Other 3xx statuses, such as 304, are reported to the user as refusals.
bool is_followed_redirect(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// One request/answer exchange, fed by libcurl's callbacks.
struct Exchange {
    CURL* easy = nullptr;
    long status = 0;
    // Belongs to the current head only; on_header clears it at each status line.
    std::optional<std::string> location;
    bool redirected = false;
    bool refused = false;
    // Set once a 2xx head is accepted; it separates a failed read from a failed connection.
    bool body_started = false;
    bool too_large = false;
    std::string body;
};

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Only text is folded to lower case, so head must be given in lower case.
bool starts_with_ignoring_case(std::string_view text, std::string_view head) {
    if (text.size() < head.size()) return false;
    for (std::size_t i = 0; i < head.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(text[i]) != head[i]) return false;
    }
    return true;
}

// Decides at the end of each answer's head; redirect and error bodies are never read.
size_t on_header(char* data, size_t size, size_t count, void* user) {
    auto& exchange = *static_cast<Exchange*>(user);
    const size_t length = size * count;
    const std::string_view line(data, length);
    if (line.starts_with("HTTP/")) {
        exchange.location.reset();
        return length;
    }
    if (starts_with_ignoring_case(line, "location:")) {
        // Nine is the length of "location:", so "Location: /b" yields "/b".
        exchange.location = std::string(trimmed(line.substr(9)));
        return length;
    }
    // A blank line ends the head; until then, other header lines are passed over.
    if (!trimmed(line).empty()) return length;

    long status = 0;
    curl().easy_getinfo(exchange.easy, CURLINFO_RESPONSE_CODE, &status);
    // An interim 1xx head is followed by another one, which brings the real status.
    if (status < 200) return length;
    exchange.status = status;
    if (status >= 300) {
        if (is_followed_redirect(status) && exchange.location) {
            exchange.redirected = true;
        } else {
            exchange.refused = true;
        }
        // Returning less than the given length makes libcurl abort, so easy_perform fails here on
        // purpose.
        return 0;
    }
    // Stays negative when the server announces no length; then on_body alone enforces the limit.
    curl_off_t announced = -1;
    curl().easy_getinfo(exchange.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    if (announced > static_cast<curl_off_t>(kMaxDownloadBytes)) {
        exchange.too_large = true;
        return 0;
    }
    exchange.body_started = true;
    if (announced > 0) exchange.body.reserve(static_cast<size_t>(announced));
    return length;
}

size_t on_body(char* data, size_t size, size_t count, void* user) {
    auto& exchange = *static_cast<Exchange*>(user);
    const size_t length = size * count;
    // Subtracting avoids overflow, and the stored size never exceeds the limit. With 20,971,000
    // bytes held, 520 more fit and 521 are refused.
    if (length > kMaxDownloadBytes - exchange.body.size()) {
        exchange.too_large = true;
        return 0;
    }
    exchange.body.append(data, length);
    return length;
}

// Sets what stays the same for all hops. libcurl does not copy the header list, so it must outlive
// the handle.
Easy configured_handle(const DownloadLimits& limits, curl_slist* headers) {
    Easy easy(curl().easy_init());
    if (!easy) return nullptr;
    CURL* h = easy.get();
    // Downloads run on several threads, where libcurl must not use signals for its timeouts.
    curl().easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl().easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    // The loop in download_remote_file follows redirects, since each hop needs its own proxy
    // choice and scheme check.
    curl().easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl().easy_setopt(h, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    curl().easy_setopt(h, CURLOPT_HTTPGET, 1L);
    curl().easy_setopt(h, CURLOPT_HTTPHEADER, headers);
    curl().easy_setopt(h, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
    // Otherwise a proxy's answer to CONNECT would reach on_header as if it came from the file
    // server.
    curl().easy_setopt(h, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    curl().easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl().easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!limits.extra_ca_file.empty()) curl().easy_setopt(h, CURLOPT_CAINFO, limits.extra_ca_file.c_str());
    curl().easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connect_timeout.count() * 1000));
    curl().easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, limits.stall_bytes_per_second);
    curl().easy_setopt(h, CURLOPT_LOW_SPEED_TIME, static_cast<long>(limits.stall_time.count()));
    curl().easy_setopt(h, CURLOPT_BUFFERSIZE, 256L * 1024L);
    curl().easy_setopt(h, CURLOPT_HEADERFUNCTION, on_header);
    curl().easy_setopt(h, CURLOPT_WRITEFUNCTION, on_body);
    return easy;
}

}  // namespace

DownloadResult download_remote_file(const std::string& url) {
    return download_remote_file(url, DownloadLimits{});
}

DownloadResult download_remote_file(const std::string& url, const DownloadLimits& limits) {
    if (!has_http_prefix(url)) return fail(kNotHttpAddress);
    // Must precede the first use of curl(), which dereferences this pointer unchecked.
    if (!curl_library()) return fail(kCannotConnect, "libcurl could not be loaded");

    // A NUL would end the address early and a shorter one would be fetched.
    if (url.find('\0') != std::string::npos) return fail(kCannotConnect, "builder error");
    Url address = parse_address(url.c_str());
    if (!address) return fail(kCannotConnect, "builder error");

    // Replacing libcurl's default Accept keeps the header explicit; "Accept:" alone would drop it.
    HeaderList headers(curl().slist_append(nullptr, "Accept: */*"));
    Easy easy = headers ? configured_handle(limits, headers.get()) : nullptr;
    if (!easy) return fail(kCannotConnect, "builder error");

    // One deadline covers all hops: if the first takes 40 of 300 seconds, the second gets at most
    // 260,000 ms.
    const auto deadline = std::chrono::steady_clock::now() + limits.total_time;
    for (int redirects = 0;; ++redirects) {
        const std::string request_url = part(address.get(), CURLUPART_URL);
        const std::string shown = shown_address(address.get());
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // Zero must not reach CURLOPT_TIMEOUT_MS, where it means no limit.
        if (left.count() <= 0) return fail(kCannotConnect, with_address("operation timed out", shown));
        const std::string proxy = proxy_for(part(address.get(), CURLUPART_SCHEME));
        const std::string no_proxy = first_set({"no_proxy", "NO_PROXY"});

        Exchange exchange;
        exchange.easy = easy.get();
        CURL* h = easy.get();
        curl().easy_setopt(h, CURLOPT_URL, request_url.c_str());
        curl().easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(left.count()));
        // An empty string turns proxying off and keeps libcurl from consulting the environment
        // itself.
        curl().easy_setopt(h, CURLOPT_PROXY, proxy.c_str());
        curl().easy_setopt(h, CURLOPT_NOPROXY, no_proxy.empty() ? nullptr : no_proxy.c_str());
        // The Exchange is new for each hop, so both pointers must be set again.
        curl().easy_setopt(h, CURLOPT_HEADERDATA, &exchange);
        curl().easy_setopt(h, CURLOPT_WRITEDATA, &exchange);
        const CURLcode code = curl().easy_perform(h);

        if (exchange.too_large) return fail(kTooLarge);
        if (exchange.refused) {
            std::string text = std::to_string(exchange.status);
            text += ' ';
            text += http_status_phrase(exchange.status);
            return fail(kServiceAnswered, text);
        }
        if (exchange.redirected) {
            // The counter holds the redirects already followed: ten are followed, and the eleventh
            // leaves next null.
            Url next = redirects < kMaxRedirects ? parse_address(exchange.location->c_str(), address.get()) : nullptr;
            const std::string scheme = next ? part(next.get(), CURLUPART_SCHEME) : std::string();
            // A null next gives an empty scheme, so too many hops, a bad address and a foreign
            // scheme share one message.
            if (scheme != "http" && scheme != "https") {
                return fail(kCannotConnect, with_address("error following redirect", shown));
            }
            address = std::move(next);
            continue;
        }
        // An empty 2xx body is a success with no bytes.
        if (code == CURLE_OK) return DownloadResult::success(std::move(exchange.body));
        // The low-speed limit ends in this code too. Tested before body_started, so a stall
        // halfway through the body counts as a timeout.
        if (code == CURLE_OPERATION_TIMEDOUT) return fail(kCannotConnect, with_address("operation timed out", shown));
        if (exchange.body_started) return fail(kCannotRead, "error decoding response body");
        if (code == CURLE_URL_MALFORMAT) return fail(kCannotConnect, "builder error");
        return fail(kCannotConnect, with_address("error sending request", shown));
    }
}

}  // namespace qurel::commands
