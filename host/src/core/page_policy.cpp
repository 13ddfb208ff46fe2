#include "core/page_policy.h"

#include <string_view>

namespace qurel {
namespace {

// Scheme and authority of an address already checked by validate_service_base_url.
std::string origin_of(std::string_view url) {
    const auto authority = url.find("://") + 3;
    return std::string(url.substr(0, url.find_first_of("/?#", authority)));
}

}  // namespace

std::string page_policy(const std::optional<std::string>& service_base_url) {
    const std::string service = service_base_url ? origin_of(*service_base_url)
                                                 : "https: http://127.0.0.1:* http://localhost:* http://[::1]:*";
    return "default-src 'self'; script-src 'self'; style-src 'self'; worker-src 'self'; font-src 'self'; "
           "img-src 'self' data: blob: " + service + "; media-src 'self' data: blob:; connect-src 'self' " + service +
           "; object-src 'none'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'";
}

}  // namespace qurel
