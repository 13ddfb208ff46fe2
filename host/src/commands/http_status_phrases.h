#pragma once

#include <string_view>

namespace qurel::commands {

// The registered reason phrase of an HTTP status code, or "<unknown status code>".
std::string_view http_status_phrase(long code);

}  // namespace qurel::commands
