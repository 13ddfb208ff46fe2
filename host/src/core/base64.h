#pragma once

#include <string>
#include <string_view>

namespace qurel {

// Standard alphabet with padding, as the page's decoders expect.
std::string base64_encode(std::string_view bytes);

}  // namespace qurel
