/*
 * Checks the configured service address and returns it unchanged when it is acceptable. The text
 * is first screened for blanks and control characters, then split into scheme, authority, host and
 * port, each step working on what the one before it cut out. Plain http passes only for loopback
 * hosts; the first rule broken yields an error that quotes the address.
 */
#include "core/service_url.h"

#include <algorithm>
#include <cctype>

namespace qurel {
namespace {

bool is_loopback_ipv4(std::string_view host) {
    int parts = 0;
    std::size_t start = 0;
    int first = -1;
    while (true) {
        const auto dot = host.find('.', start);
        const auto part = host.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        // The digit and length tests also keep `std::stoi` from throwing on an empty or huge part.
        if (part.empty() || part.size() > 3 || !std::all_of(part.begin(), part.end(), ::isdigit)) return false;
        const int value = std::stoi(std::string(part));
        if (value > 255) return false;
        if (parts == 0) first = value;
        ++parts;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return parts == 4 && first == 127;
}

bool iequals(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

}  // namespace

Result<std::string> validate_service_base_url(std::string_view url) {
    using R = Result<std::string>;
    const auto complaint = [&](std::string_view why) {
        return R::fail("QUREL_SERVICE_BASE_URL \"" + std::string(url) + "\" " + std::string(why) +
                       "; use https://…, or http:// only for 127.0.0.1, ::1 or localhost");
    };
    // Taken as unsigned so that bytes of 0x80 and above are not negative and mistaken for control
    // characters.
    if (std::any_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; }))
        return complaint("contains spaces or control characters");

    bool secure;
    std::string_view rest;
    if (url.substr(0, 8) == "https://") {
        secure = true;
        rest = url.substr(8);
    } else if (url.substr(0, 7) == "http://") {
        secure = false;
        rest = url.substr(7);
    } else {
        return complaint("is not an http(s) address");
    }

    // Ends at the path, query or fragment, so an "@" further on does not count as a user name.
    const auto authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.find('@') != std::string_view::npos) return complaint("must not carry a user name or password");

    std::string_view host;
    std::string_view port;
    // An IPv6 host contains colons itself, so its port is looked for only behind the closing
    // bracket: "[::1]:8080" gives "::1" and "8080".
    if (!authority.empty() && authority.front() == '[') {
        const auto close = authority.find(']');
        if (close == std::string_view::npos) return complaint("has a malformed host");
        host = authority.substr(1, close - 1);
        const auto after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return complaint("has a malformed host");
            port = after.substr(1);
        }
    } else {
        const auto colon = authority.find(':');
        host = authority.substr(0, colon);
        if (colon != std::string_view::npos) port = authority.substr(colon + 1);
    }
    if (host.empty()) return complaint("has no host");
    // An empty port passes, as in "localhost:". Five digits at most keep the conversion within
    // int; 65535 is accepted, 65536 is not.
    if (!std::all_of(port.begin(), port.end(), ::isdigit) || port.size() > 5 ||
        (!port.empty() && std::stoi(std::string(port)) > 65535))
        return complaint("has an invalid port");

    // Compared without the brackets, which were stripped above; only "localhost" is matched
    // regardless of case.
    if (!secure && !(iequals(host, "localhost") || host == "::1" || is_loopback_ipv4(host)))
        return complaint("uses http:// for a host that is not loopback");
    return R::ok(std::string(url));
}

}  // namespace qurel
