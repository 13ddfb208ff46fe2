#pragma once

#include <string>
#include <string_view>

#include "core/result.h"

namespace qurel {

// Accepts https:// addresses, and http:// only for loopback hosts (127.0.0.0/8, ::1, localhost).
// The error text says what is wrong with the setting.
Result<std::string> validate_service_base_url(std::string_view url);

}  // namespace qurel
