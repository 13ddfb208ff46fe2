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
    static constexpr std::string_view kLoopback = "http://127.0.0.1:* http://localhost:* http://[::1]:*";
    const std::string origin = service_base_url ? origin_of(*service_base_url) : std::string();
    // Without the setting, any service the page's build may name: https anywhere, http on loopback.
    const std::string service = service_base_url ? origin : "https: " + std::string(kLoopback);
    // A resume's photo may be an address on any https host (smart-fill answers one); plain http only from
    // the service.
    const std::string plain_images = !service_base_url ? std::string(kLoopback) : origin.starts_with("http:") ? origin : "";
    const std::string images = "'self' data: blob: https:" + (plain_images.empty() ? "" : " " + plain_images);
    return "default-src 'self'; script-src 'self'; style-src 'self'; worker-src 'self'; font-src 'self'; "
           "img-src " + images + "; media-src 'self' data: blob:; connect-src 'self' " + service +
           "; object-src 'none'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'";
}

}  // namespace qurel
